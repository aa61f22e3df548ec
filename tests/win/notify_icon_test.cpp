// The program's icon in the notification area, driven as the shell drives it: the icon's messages
// go to the program's icon window, and the menu is worked with its access keys.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/wait_until.h"
#include "platform/win32/win32_notify_icon.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

using win32::kIconCallbackMessage;
using win32::kIconNumber;
using win32::kIconWindowClass;

const wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Kestro Postcode Lookup";

std::optional<std::wstring> RunValue() {
    wchar_t text[1024] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKeyPath, kRunValue, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(text);
}

// The number of the program's menu windows that show.
int MenusShowing(DWORD pid) {
    struct Count {
        DWORD pid;
        int shown;
    } count{pid, 0};
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* c = reinterpret_cast<Count*>(param);
            wchar_t cls[32] = {};
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == c->pid && IsWindowVisible(w) && GetClassNameW(w, cls, 32) && lstrcmpW(cls, L"#32768") == 0) {
                ++c->shown;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.shown;
}

class NotifyAreaIcon : public ResidentProgram {
protected:
    void SetUp() override {
        ResidentProgram::SetUp();
        icon_ = WaitForWindow(kIconWindowClass, pid_, 20000);
        ASSERT_NE(icon_, nullptr);
    }

    void Send(UINT event, WPARAM at = 0) {
        PostMessageW(icon_, kIconCallbackMessage, at, MAKELPARAM(event, kIconNumber));
    }

    // The menu opened as a right click opens it, then the access keys pressed one menu level after
    // the other.
    bool ChooseFromMenu(const std::wstring& accessKeys) {
        Send(WM_CONTEXTMENU, MAKEWPARAM(200, 200));
        for (std::size_t level = 0; level < accessKeys.size(); ++level) {
            const int wanted = static_cast<int>(level) + 1;
            if (!WaitUntil([&] { return MenusShowing(pid_) >= wanted; }, 10.0, [] { Sleep(5); })) return false;
            PostMessageW(icon_, WM_CHAR, accessKeys[level], 0);
        }
        return WaitUntil([&] { return MenusShowing(pid_) == 0; }, 10.0, [] { Sleep(5); });
    }

    HWND icon_ = nullptr;
};

// Whether the notification area holds the program's icon: a change of nothing succeeds only then.
bool IconThere(HWND iconWindow) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = iconWindow;
    data.uID = kIconNumber;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST_F(NotifyAreaIcon, TheIconIsThereAndComesBackWhenTheShellStartsAgain) {
    ASSERT_TRUE(WaitUntil([&] { return IconThere(icon_); }, 10.0, [] { Sleep(5); }));
    // A restarted shell has an empty notification area, and tells every top-level window.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = icon_;
    data.uID = kIconNumber;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_FALSE(IconThere(icon_));
    PostMessageW(icon_, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return IconThere(icon_); }, 10.0, [] { Sleep(5); }));
}

TEST_F(NotifyAreaIcon, TheIconLooksUpOverNotepad) {
    struct Case {
        const char* name;
        std::function<bool()> act;
    };
    const std::vector<Case> cases = {
        {"a double click", [&] { return PostMessageW(icon_, kIconCallbackMessage, 0, MAKELPARAM(WM_LBUTTONDBLCLK, kIconNumber)) != FALSE; }},
        // The menu takes the foreground from notepad while it is open.
        {"Look up from its menu", [&] { return ChooseFromMenu(L"l"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (IsWindowVisible(main_)) SendMessageW(main_, WM_CLOSE, 0, 0);
        // The caption of the last lookup would pass for this one's until the window is labelled.
        SetWindowTextW(main_, L"put away");
        ASSERT_TRUE(BringToFront(notepad_.Frame()));
        ASSERT_TRUE(c.act());
        EXPECT_TRUE(WaitUntil(
            [&] { return IsWindowVisible(main_) && WindowText(main_).find(L"Notepad") != std::wstring::npos; }, 10.0,
            [] { Sleep(1); }))
            << "caption: " << win32::ToUtf8(WindowText(main_));
    }
}

TEST_F(NotifyAreaIcon, StartAtSignInFromTheMenuRemovesAndWritesTheRunValue) {
    // Whatever the value is now (an earlier test's program may have left it or not), the entry turns
    // it the other way and back.
    const bool before = RunValue().has_value();
    for (bool expected : {!before, before}) {
        SCOPED_TRACE(expected ? "turned on" : "turned off");
        ASSERT_TRUE(ChooseFromMenu(L"ss"));  // Settings, Start at sign-in
        ASSERT_TRUE(WaitUntil([&] { return RunValue().has_value() == expected; }, 10.0, [] { Sleep(5); }));
        if (expected) {
            const std::wstring value = *RunValue();
            EXPECT_EQ(value.front(), L'"');
            EXPECT_NE(value.find(L"" KESTRO_PROGRAM_EXE L"\" NOSPLASH"), std::wstring::npos) << win32::ToUtf8(value);
        }
    }
}

}  // namespace
}  // namespace kestro::testing
