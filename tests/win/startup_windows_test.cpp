// The windows of start-up opened in this process: the account-opening dialog filled in by control
// id from a second thread, as a user would, against the loopback fixture server; the waiting window;
// the splash window closing by itself and at a key.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/http_fixture.h"
#include "fixtures/wait_until.h"
#include "new_account_dialog.h"
#include "new_account_dialog_ids.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system_info.h"
#include "platform/win32/wininet_client.h"
#include "program_runner.h"
#include "server/scramble.h"
#include "splash_window.h"
#include "splash_window_ids.h"
#include "startup_windows.h"
#include "waiting_window_ids.h"

namespace kestro {
namespace {

using namespace std::chrono_literals;

// Records the messages the forms show; the user interface thread writes, the test's helper reads.
class RecordingUi : public ServerUi {
public:
    // Runs on the dialog's thread while the helper thread polls Messages, so both take the mutex;
    // the icon and title are ignored.
    void ShowMessage(const std::string& text, MessageIcon, const std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(text);
    }
    // Every yes/no question is answered no, and no page is ever opened.
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    void OpenPage(const std::string&) override {}
    // Returns a copy made under the lock, so the caller can read it while more messages arrive.
    std::vector<std::string> Messages() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

private:
    // Mutable so the const Messages can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

// A throw-away installation folder.
class TempFolder {
public:
    // Named after the process id, so test processes running side by side do not share a folder.
    TempFolder() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"kestro-forms-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    // Deletes only the files directly inside, then the folder; RemoveDirectoryW succeeds only if
    // nothing but plain files was written there.
    ~TempFolder() {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((path_ + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((path_ + L"\\" + data.cFileName).c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(path_.c_str());
    }
    std::string Path() const { return win32::ToUtf8(path_); }

private:
    std::wstring path_;
};

// The session of the program over the Windows services, in a throw-away folder.
struct Win32Session {
    // Declared first, so it exists before state is pointed at it and, members being destroyed in
    // reverse order, outlives everything that may write into it.
    TempFolder folder;
    ProgramState state;
    Win32FileSystem files;
    Win32Registry registry;
    Win32Clock clock;
    Win32SystemInfo system;
    win32::WinInetClient http;
    RecordingUi ui;
    // Members are built in declaration order, so this must stay below the services it refers to or
    // it would be handed unconstructed objects.
    Session session{state, SessionPlatform{files, registry, clock, system, http, ui}};

    // The install path is set in the body, after session has already been built from state.
    Win32Session() { state.InstallPath = folder.Path(); }
};

// Polls for a visible standard dialog (window class #32770) with the given title; gives null if
// none is visible within the limit, and checks again after the wait so a dialog found but still
// hidden is not returned.
HWND WaitForDialog(const wchar_t* title, std::chrono::milliseconds limit) {
    HWND dialog = nullptr;
    testing::WaitUntil(
        [&] {
            dialog = FindWindowW(L"#32770", title);
            return dialog && IsWindowVisible(dialog);
        },
        std::chrono::duration<double>(limit).count());
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    return testing::WaitUntil(condition, std::chrono::duration<double>(limit).count());
}

// Reads the focus of the GUI thread that owns the window, which works from another thread, where
// GetFocus would only see the calling thread's own focus.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// Sets the text directly with WM_SETTEXT, so no key presses or focus changes are involved.
void Type(HWND dialog, int id, const wchar_t* text) {
    SendDlgItemMessageW(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

TEST(NewAccountDialog, FilledInByControlIdOpensTheAccountAndWritesLicenseXml) {
    // Answers only the account-creation request, with a 404 for any other path; the reply confirms
    // the account and carries the message and the COID 4242 checked below.
    testing::FixtureServer server([](const std::string& line) {
        if (line.find("/CreateAccount.aspx?") == std::string::npos) return testing::HttpReply("", 404, "Not Found");
        return testing::HttpReply("<Confirm>Yes</Confirm><ErrorMessage>Your account 4242 is open</ErrorMessage>"
                                  "<COID>4242</COID>");
    });
    Win32Session w;
    // Every request goes to the loopback fixture server only.
    w.session.addresses.UseOnly(server.Base() + "/kestrolookupadmin");
    w.session.transport.TimeoutSeconds = 20;

    std::vector<int> tabOrder;
    bool focusOnConfirmation = false;
    std::size_t messagesAfterFirstOk = 0;
    // Run below holds this thread in the dialog's modal loop, so the user's actions come from a
    // second thread that finds the dialog by its title.
    std::thread user([&] {
        HWND dialog = WaitForDialog(L"Open a Kestro Postcode Lookup account", 20s);
        if (!dialog) return;
        // The Tab key's way round the dialog, from the service choice.
        HWND start = GetDlgItem(dialog, IDC_NA_UK);
        HWND item = start;
        do {
            tabOrder.push_back(GetDlgCtrlID(item));
            item = GetNextDlgTabItem(dialog, item, FALSE);
        } while (item && item != start && tabOrder.size() < 40);

        // The leading space and the lower-case postcode check the form's clean-up: the saved
        // identity has the e-mail trimmed and the postcode as RG1 1AA.
        Type(dialog, IDC_NA_EMAIL, L" jo@example.co.uk");
        Type(dialog, IDC_NA_PASSWORD, L"secret1");
        // Password and confirmation differ so that the first OK is refused.
        Type(dialog, IDC_NA_CONFIRM, L"secret2");
        Type(dialog, IDC_NA_CONTACT, L"Jo Smith");
        Type(dialog, IDC_NA_COMPANY, L"Caf\u00e9 & Co");
        Type(dialog, IDC_NA_LINE1, L"1 High Street");
        Type(dialog, IDC_NA_TOWN, L"Reading");
        Type(dialog, IDC_NA_POSTCODE, L"rg1 1aa");
        SendDlgItemMessageW(dialog, IDC_NA_CHARGE_RESELLER, BM_CLICK, 0, 0);
        // Posted rather than sent, so this thread is not held until the dialog has handled the
        // click and shown its message.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The differing confirmation is refused, and the focus goes to it.
        WaitFor([&] { return !w.ui.Messages().empty(); }, 20s);
        messagesAfterFirstOk = w.ui.Messages().size();
        HWND confirmation = GetDlgItem(dialog, IDC_NA_CONFIRM);
        focusOnConfirmation = WaitFor([&] { return FocusOf(dialog) == confirmation; }, 10s);

        Type(dialog, IDC_NA_CONFIRM, L"secret1");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Whatever went wrong, the dialog must end for the test to go on.
        if (!WaitFor([&] { return !IsWindow(dialog); }, 30s)) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    });
    // Blocks until the dialog ends, through the user thread's second OK or its fallback cancel.
    const bool opened = app::NewAccountDialog(GetModuleHandleW(nullptr), w.session, w.ui).Run();
    user.join();

    EXPECT_EQ(tabOrder, (std::vector<int>{IDC_NA_UK, IDC_NA_EMAIL, IDC_NA_PASSWORD, IDC_NA_CONFIRM, IDC_NA_CONTACT,
                                          IDC_NA_COMPANY, IDC_NA_LINE1, IDC_NA_LINE2, IDC_NA_LINE3, IDC_NA_TOWN,
                                          IDC_NA_COUNTY, IDC_NA_POSTCODE, IDC_NA_HOWHEARD, IDC_NA_HTMLMAIL,
                                          IDC_NA_CHARGE_CARD, IDC_NA_EXISTING, IDOK, IDCANCEL}));
    // One message after the first OK, the refusal, and no request sent for it, as the single
    // request line below shows.
    EXPECT_EQ(messagesAfterFirstOk, 1u);
    EXPECT_TRUE(focusOnConfirmation);
    ASSERT_TRUE(opened);
    const auto messages = w.ui.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Your account 4242 is open");

    const auto requests = server.RequestLines();
    ASSERT_EQ(requests.size(), 1u);
    // The e-mail is sent trimmed and encoded with EncodeString; ch=2 matches the reseller option
    // clicked above and the saved CustomerChargeOption of 2.
    EXPECT_NE(requests[0].find("SID=0&DID=1&em=" + EncodeString("jo@example.co.uk").text + "&"), std::string::npos)
        << requests[0];
    EXPECT_NE(requests[0].find("&ch=2&ht=1"), std::string::npos) << requests[0];
    // What a later start reads back.
    IdentityClass saved(w.session.services);
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(saved.COID, 4242);
    EXPECT_EQ(saved.CO_e_mail_address, "jo@example.co.uk");
    EXPECT_EQ(saved.CO_Password, "secret1");
    // The accented company name is stored as UTF-8.
    EXPECT_EQ(saved.CO_COMPANY, "Caf\xC3\xA9 & Co");
    EXPECT_EQ(saved.CO_POSTCODE, "RG1 1AA");
    EXPECT_EQ(saved.CO_COUNTRY, "UK");
    EXPECT_EQ(saved.CustomerChargeOption, 2);
}

TEST(StartUpWindows, WaitingWindowShowsItsTextAndSplashClosesByItself) {
    Win32Session w;
    app::StartUpWindows windows(GetModuleHandleW(nullptr), w.session, w.ui);
    // Whether the waiting window is open is checked straight after this call returns, with no
    // pumping or waiting in between.
    windows.ShowWaitingWindow("Finishing installation...Please wait...");
    HWND waiting = FindWindowW(L"#32770", L"Kestro Postcode Lookup");
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(IsWindowVisible(waiting));
    EXPECT_EQ(testing::WindowText(GetDlgItem(waiting, IDC_WAITING_TEXT)), L"Finishing installation...Please wait...");
    // A second call while the window is open changes the text of the same window, found through
    // the same handle.
    windows.ShowWaitingWindow("Installing Client files...Please wait...");
    EXPECT_EQ(testing::WindowText(GetDlgItem(waiting, IDC_WAITING_TEXT)), L"Installing Client files...Please wait...");
    windows.CloseWaitingWindow();
    EXPECT_FALSE(IsWindow(waiting));
    // A second close, with nothing left open, must still return normally.
    windows.CloseWaitingWindow();

    std::wstring product, version;
    // ShowSplash holds this thread until the splash closes, so its texts are read from a watcher
    // thread while it is up.
    std::thread watcher([&] {
        HWND splash = WaitForDialog(L"Kestro Postcode Lookup", 10s);
        if (!splash) return;
        product = testing::WindowText(GetDlgItem(splash, IDC_SPLASH_PRODUCT));
        version = testing::WindowText(GetDlgItem(splash, IDC_SPLASH_VERSION));
    });
    const auto start = std::chrono::steady_clock::now();
    windows.ShowSplash("Kestro Postcode Lookup", "  V3.01.00");
    const auto shown = std::chrono::steady_clock::now() - start;
    watcher.join();
    EXPECT_EQ(product, L"Kestro Postcode Lookup");
    EXPECT_EQ(version, L"  V3.01.00");
    // Closing by itself takes at least 1.5 s; the 15 s limit only catches a splash that never
    // closes.
    EXPECT_GE(shown, 1500ms);
    EXPECT_LT(shown, 15s);
}

TEST(SplashWindow, AKeyClosesIt) {
    std::thread user([] {
        HWND splash = WaitForDialog(L"Kestro Postcode Lookup", 10s);
        if (splash) PostMessageW(splash, WM_KEYDOWN, VK_SPACE, 0);
    });
    const auto start = std::chrono::steady_clock::now();
    // Show returns only when the splash ends; the test passes only if the posted space key ends it
    // in under 15 s.
    app::SplashWindow(GetModuleHandleW(nullptr), 60000).Show("Kestro", "  V3.01.00");
    const auto shown = std::chrono::steady_clock::now() - start;
    user.join();
    EXPECT_LT(shown, 15s);
}

}  // namespace
}  // namespace kestro
