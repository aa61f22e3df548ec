#pragma once
// The windows start-up opens: the waiting window, the account-opening dialog, the internet access
// test window and the splash window.
#include <windows.h>

#include <string>

#include "server/server_ui.h"
#include "lookup/session.h"
#include "shell/startup_sequence.h"
#include "waiting_window.h"

namespace kestro::app {

class StartUpWindows : public StartUpUi {
public:
    // The forms' own messages (a field that needs correcting) go to messages.
    StartUpWindows(HINSTANCE instance, Session& session, ServerUi& messages)
        : instance_(instance), session_(session), messages_(messages), waiting_(instance) {}

    void ShowWaitingWindow(const std::string& text) override;
    void CloseWaitingWindow() override;
    bool OpenAccount() override;
    int RunInternetAccessTest() override;
    void ShowSplash(const std::string& productName, const std::string& versionText) override;

private:
    HINSTANCE instance_;
    Session& session_;
    ServerUi& messages_;
    FrmSpalshFirst waiting_;
};

}  // namespace kestro::app
