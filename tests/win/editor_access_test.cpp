// The definitions editor's access on Windows: the prompt opened in this process and answered by
// control id from a second thread, and kestro-tool set-editor-password writing a password the prompt
// then takes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/settings.h"
#include "editor_access_dialog.h"
#include "editor_access_dialog_ids.h"
#include "fixtures/wait_until.h"
#include "common/pbkdf2_password_hasher.h"
#include "platform/win32/bcrypt_key_derivation.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_registry.h"
#include "program_runner.h"

namespace kestro {
namespace {

// Removes EditorPassword from both roots (the machine's in the 32-bit view the program uses), before
// and after each test: the prefix is shared by every test.
void ClearEditorPasswords() {
    for (auto [root, view] : {std::pair<HKEY, REGSAM>{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, {HKEY_CURRENT_USER, 0}}) {
        HKEY key = nullptr;
        // A key that is missing or cannot be opened for setting values is skipped, and the result
        // of RegDeleteValueW is ignored, so a value that is already absent is no error.
        if (RegOpenKeyExW(root, L"SOFTWARE\\Quorvel", 0, KEY_SET_VALUE | view, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"EditorPassword");
            RegCloseKey(key);
        }
    }
}

class EditorAccessOnWindows : public ::testing::Test {
protected:
    void SetUp() override { ClearEditorPasswords(); }
    void TearDown() override { ClearEditorPasswords(); }
    Win32Registry registry;
    BCryptKeyDerivation system;
    // Declared after `system`, which it is built from, so `system` already exists when the hasher
    // is constructed.
    Pbkdf2PasswordHasher hasher{system};
};

// The buffer starts zeroed, so a missing control or a closed dialog gives an empty string; longer
// texts are cut at 511 characters.
std::wstring ItemTextOf(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

// What a user does in the prompt: waits for it, reads what it shows, types and presses buttons.
class PromptUser {
public:
    // Finds the prompt by its dialog class and title, and returns the last handle found, which is
    // null when no prompt appeared within the wait.
    HWND WaitForPrompt() {
        testing::WaitUntil(
            [&] {
                dialog_ = FindWindowW(L"#32770", L"Application definitions");
                return dialog_ && IsWindowVisible(dialog_);
            },
            30);
        return dialog_;
    }
    // When the dialog has no such control, GetDlgItem gives null and IsWindowVisible of null is
    // false.
    bool ConfirmBoxShown() const { return IsWindowVisible(GetDlgItem(dialog_, IDC_EDP_CONFIRM)) != FALSE; }
    // Types into the boxes, presses OK and waits until the prompt has taken it (the boxes are emptied)
    // or has closed. Returns the message it shows then ("" once closed).
    std::string Answer(const wchar_t* password, const wchar_t* confirmation = L"") {
        // WM_SETTEXT is sent, so both boxes hold their text before the posted OK is handled;
        // posting OK keeps this thread from waiting on the prompt's handling of it.
        SendDlgItemMessageW(dialog_, IDC_EDP_PASSWORD, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password));
        SendDlgItemMessageW(dialog_, IDC_EDP_CONFIRM, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(confirmation));
        PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // An emptied password box marks that this OK was taken, since the message may still show
        // the previous try's text.
        testing::WaitUntil(
            [&] { return !IsWindow(dialog_) || (ItemTextOf(dialog_, IDC_EDP_PASSWORD).empty() &&
                                                 !ItemTextOf(dialog_, IDC_EDP_MESSAGE).empty()); },
            30);
        // Once the prompt has closed, this is "", which is the third entry the first test expects.
        return IsWindow(dialog_) ? win32::ToUtf8(ItemTextOf(dialog_, IDC_EDP_MESSAGE)) : "";
    }
    void Cancel() { PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
    bool Closed() { return testing::WaitUntil([&] { return !IsWindow(dialog_); }, 30); }

private:
    HWND dialog_ = nullptr;
};

TEST_F(EditorAccessOnWindows, ThreeWrongAnswersRefuseTheRightOneGrantsCancelAbandons) {
    // Only the machine root gets a password, so the prompt asks for it and shows no confirmation
    // box.
    ASSERT_TRUE(registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, kEditorPasswordValue,
                                     hasher.Hash("admin pw"), false));
    EditorAccess access(registry, hasher);

    std::vector<std::string> messages;
    bool confirmShown = true;
    bool closed = false;
    // RunEditorAccessPrompt runs the prompt on this thread until it closes, so the answers come
    // from a second thread.
    std::thread user([&] {
        PromptUser u;
        if (!u.WaitForPrompt()) return;
        confirmShown = u.ConfirmBoxShown();
        // Each wrong answer differs from "admin pw" only by a missing word, a capital or a
        // trailing space, so the check is exact.
        for (const wchar_t* wrong : {L"admin", L"Admin pw", L"admin pw "}) messages.push_back(u.Answer(wrong));
        closed = u.Closed();
    });
    EXPECT_EQ(app::RunEditorAccessPrompt(nullptr, access), EditorAccessOutcome::Refused);
    user.join();
    // `confirmShown` starts true, so this fails too when the user thread never found the prompt.
    EXPECT_FALSE(confirmShown);
    EXPECT_EQ(messages, (std::vector<std::string>{"That is not the password. 2 tries left.",
                                                  "That is not the password. 1 try left.", ""}));
    EXPECT_TRUE(closed);

    // The next opening has every try again.
    std::thread right([&] {
        PromptUser u;
        if (!u.WaitForPrompt()) return;
        // One wrong try before the right one, in a fresh opening, still ends in Granted.
        u.Answer(L"x");
        u.Answer(L"admin pw");
    });
    EXPECT_EQ(app::RunEditorAccessPrompt(nullptr, access), EditorAccessOutcome::Granted);
    right.join();

    std::thread cancel([&] {
        PromptUser u;
        if (u.WaitForPrompt()) u.Cancel();
    });
    EXPECT_EQ(app::RunEditorAccessPrompt(nullptr, access), EditorAccessOutcome::Abandoned);
    cancel.join();
}

TEST_F(EditorAccessOnWindows, AFirstPasswordIsTypedTwiceAndKeptForTheMachineAsAHash) {
    EditorAccess access(registry, hasher);
    // Starts false, so a prompt that never appeared fails the check below.
    bool confirmShown = false;
    std::string differ;
    std::thread user([&] {
        PromptUser u;
        if (!u.WaitForPrompt()) return;
        confirmShown = u.ConfirmBoxShown();
        // The confirmation lacks the pound sign, so the two entries differ and nothing is stored
        // yet.
        differ = u.Answer(L"first \u00A3", L"first");
        u.Answer(L"first \u00A3", L"first \u00A3");
    });
    EXPECT_EQ(app::RunEditorAccessPrompt(nullptr, access), EditorAccessOutcome::Granted);
    user.join();
    EXPECT_TRUE(confirmShown);
    EXPECT_EQ(differ, "The two passwords differ: type the same password in both boxes.");

    const std::string stored = ReadRegValue(registry, RegRoot::LocalMachine, kQuorvelKey, kEditorPasswordValue, "");
    // The stored text must not hold the password itself, only a hash that verifies it.
    EXPECT_EQ(stored.find("first"), std::string::npos) << stored;
    // "\xC2\xA3" is the UTF-8 form of the pound sign typed as UTF-16 in the prompt.
    EXPECT_TRUE(hasher.Verify("first \xC2\xA3", stored)) << stored;
    EXPECT_EQ(ReadRegValue(registry, RegRoot::CurrentUser, kQuorvelKey, kEditorPasswordValue, ""), "");
}

TEST_F(EditorAccessOnWindows, KestroToolSetsAPasswordThePromptTakes) {
    const testing::ToolRun run = testing::RunKestroTool(L"set-editor-password \"tool pw \u00E9\"");
    EXPECT_EQ(run.status, 0u) << run.Text();
    EXPECT_NE(run.Text().find("password is set"), std::string::npos) << run.Text();
    // The tool's output must not echo the password it was given.
    EXPECT_EQ(run.Text().find("tool pw"), std::string::npos) << run.Text();

    EditorAccess access(registry, hasher);
    access.Open();
    EXPECT_EQ(access.State().mode, EditorAccessMode::AskPassword);
    EXPECT_EQ(access.State().source, EditorPasswordSource::Machine);
    // "\xC3\xA9" is the UTF-8 form of the e-acute passed to the tool on its command line.
    access.PressOk("tool pw \xC3\xA9", "");
    EXPECT_EQ(access.State().outcome, EditorAccessOutcome::Granted);

    // A missing argument and an empty password both end with exit status 2.
    const testing::ToolRun missing = testing::RunKestroTool(L"set-editor-password");
    EXPECT_EQ(missing.status, 2u);
    const testing::ToolRun empty = testing::RunKestroTool(L"set-editor-password \"\"");
    EXPECT_EQ(empty.status, 2u);
    EXPECT_NE(empty.Text().find("the password is empty"), std::string::npos) << empty.Text();
}

}  // namespace
}  // namespace kestro
