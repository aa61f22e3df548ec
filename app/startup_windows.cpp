/*
 * Implements StartUpUi by opening each start-up window when asked. The waiting window is a single
 * member kept across calls, so Show and Close act on the same window. The account dialog, internet
 * test window and splash window are built for each call and run until they close.
 */
#include "startup_windows.h"

#include "internet_test_window.h"
#include "new_account_dialog.h"
#include "splash_window.h"

namespace kestro::app {

void StartUpWindows::ShowWaitingWindow(const std::string& text) { waiting_.Show(text); }

void StartUpWindows::CloseWaitingWindow() { waiting_.Close(); }

bool StartUpWindows::OpenAccount() { return NewAccountDialog(instance_, session_, messages_).Run(); }

int StartUpWindows::RunInternetAccessTest() { return InternetAccessTestWindow(instance_, session_).Run(); }

void StartUpWindows::ShowSplash(const std::string& productName, const std::string& versionText) {
    SplashWindow(instance_).Show(productName, versionText);
}

}  // namespace kestro::app
