// Window descriptions of real windows that the test builds in its own process.
#include "interfacing/window_description.h"
#include "interfacing/delivery_receipt.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "platform/win32/open_in_notepad.h"
#include "platform/win32/win32_window_tree.h"
#include "program_runner.h"

namespace kestro {
namespace {

using win32::Win32WindowTree;

const wchar_t kClassName[] = L"KestroDescriptionTestWindow";

WindowId Id(HWND w) { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(w)); }


class WindowDescription : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&wc);
    }

    void TearDown() override {
        // Children go with their parents; owned windows with their owners.
        for (auto it = topLevel_.rbegin(); it != topLevel_.rend(); ++it) DestroyWindow(*it);
        testing::PumpMessages(10);
    }

    HWND TopLevel(const std::wstring& title, DWORD exStyle = 0, HWND owner = nullptr) {
        HWND w = CreateWindowExW(exStyle, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 100, 100, 600, 400,
                                 owner, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(w, nullptr);
        topLevel_.push_back(w);
        return w;
    }

    static HWND Child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y,
                      int cx, int cy) {
        HWND w = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // A target application: a plain label, a captioned panel holding a field with the focus
    // marker and a label, and a second captioned panel.
    HWND BuildTarget() {
        HWND target = TopLevel(L"Kestro Target");
        Child(target, L"STATIC", L"Customer", 0, 10, 10, 100, 20);
        HWND details = Child(target, kClassName, L"Details", WS_CAPTION, 10, 40, 280, 200);
        // A bordered field has one of the two caption bits; it is not a caption.
        field_ = Child(details, L"EDIT", L"Name zxz", WS_BORDER, 10, 10, 150, 22);
        Child(details, L"STATIC", L"Street", 0, 10, 40, 150, 20);
        HWND second = Child(target, kClassName, L"Second Panel", WS_CAPTION, 300, 40, 250, 200);
        Child(second, L"STATIC", L"Hidden detail", 0, 10, 10, 150, 20);
        return target;
    }

    // The target built, brought to the front and described as an activation describes the foreground
    // application; false when it did not come to the front.
    bool DescribeTargetInFront(HWND& target, WindowInformation& info) {
        target = BuildTarget();
        ShowWindow(target, SW_SHOW);
        if (!testing::BringToFront(target)) return false;
        Win32WindowTree tree;
        CollectWindowInformation(tree, info);
        return true;
    }

    std::vector<HWND> topLevel_;
    HWND field_ = nullptr;
};

std::string Line(int level, const std::string& text, const std::string& end) {
    return std::string(static_cast<std::size_t>(level) * 3, ' ') + "    <WIN_" + text + ">" + end + "\r\n";
}
std::string Close(int level, const std::string& text) {
    return std::string(static_cast<std::size_t>(level) * 3, ' ') + "</WIN_" + text + ">\r\n";
}

TEST_F(WindowDescription, DescribesTheTreeOfRealWindows) {
    HWND target = BuildTarget();
    ShowWindow(target, SW_SHOWNOACTIVATE);
    Win32WindowTree tree;

    const FocusTreeDescription d = DescribeFocusTree(tree, Id(target));
    EXPECT_EQ(d.treeText, Line(1, "Customer", "  ") + Line(1, "Details", "  ") + Line(2, "Name zxz", "  ") +
                              "FOCUS\r\n" + Line(2, "Street", "  ") + Line(1, "Second Panel", "  ") +
                              Line(2, "Hidden detail", "  "));
    EXPECT_EQ(d.childTitle, "Details");
    EXPECT_EQ(d.childText,
              Line(2, "Name zxz", "") + Close(2, "Name zxz") + Line(2, "Street", "") + Close(2, "Street"));
    RECT r{};
    GetWindowRect(field_, &r);
    ASSERT_TRUE(d.focus.has_value());
    EXPECT_EQ(d.focus->left, r.left);
    EXPECT_EQ(d.focus->top, r.top);
}

TEST_F(WindowDescription, WindowTextIsCutAt1024Characters) {
    HWND target = TopLevel(L"Kestro Long");
    const std::wstring text = L"\u00e9" + std::wstring(1499, L'x');
    HWND edit = Child(target, L"EDIT", text, ES_AUTOHSCROLL, 0, 0, 200, 20);
    ASSERT_EQ(GetWindowTextLengthW(edit), 1500);
    Win32WindowTree tree;
    EXPECT_EQ(WindowTextOf(tree, Id(edit)), "\xc3\xa9" + std::string(1023, 'x'));
    EXPECT_EQ(WindowTextOf(tree, kNoWindow), "");

    DestroyWindow(edit);
    EXPECT_EQ(WindowTextOf(tree, Id(edit)), "");
    EXPECT_TRUE(tree.ChildrenOf(Id(edit)).empty());
    EXPECT_FALSE(tree.FactsOf(Id(edit)).has_value());
}

std::wstring WindowTitle(HWND w) {
    wchar_t title[100] = L"";
    GetWindowTextW(w, title, 100);
    return title;
}

// The test's top-level windows among all, topmost first.
std::vector<HWND> ZOrderOf(const std::vector<HWND>& ours) {
    std::vector<HWND> order;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        for (HWND o : ours) {
            if (o == w) order.push_back(w);
        }
    }
    return order;
}

TEST_F(WindowDescription, RunningApplicationsAreTheFirstThreeInZOrder) {
    // The owned windows have a hidden owner, as the main window of many programs has, so that
    // raising them leaves the order of the listed windows alone.
    HWND hiddenOwner = TopLevel(L"Kestro G hidden");
    HWND oldest = TopLevel(L"Kestro E");
    HWND plain = TopLevel(L"Kestro A");
    HWND ownedApp = TopLevel(L"Kestro C owned app", WS_EX_APPWINDOW, hiddenOwner);
    HWND ownedPlain = TopLevel(L"Kestro D owned", 0, hiddenOwner);
    HWND tool = TopLevel(L"Kestro B tool", WS_EX_TOOLWINDOW);
    HWND newest = TopLevel(L"Kestro F");
    const std::vector<HWND> raised = {oldest, plain, ownedApp, ownedPlain, tool, newest};
    for (HWND w : raised) ShowWindow(w, SW_SHOWNOACTIVATE);
    // The window manager maps the new windows in its own time and may restack them meanwhile:
    // raise them one after the other until the order holds (F, B, D, C, A, E from the top).
    const std::vector<HWND> expected(raised.rbegin(), raised.rend());
    const ULONGLONG deadline = GetTickCount64() + 10000;
    bool settled = false;
    while (!settled && GetTickCount64() < deadline) {
        for (HWND w : raised) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        testing::PumpMessages(100);
        settled = ZOrderOf(raised) == expected;
        testing::PumpMessages(100);
        settled = settled && ZOrderOf(raised) == expected;
    }
    if (!settled) {
        std::string order;
        for (HWND w : ZOrderOf(raised)) order += win32::ToUtf8(WindowTitle(w)) + " | ";
        FAIL() << "the windows never kept their order; last seen: " << order;
    }
    Win32WindowTree tree;
    EXPECT_EQ(RunningAppsText(tree), ":App 1:Kestro F:App 2:Kestro C owned app:App 3:Kestro A");
}

TEST_F(WindowDescription, CollectsTheForegroundApplication) {
    HWND target = nullptr;
    WindowInformation info;
    ASSERT_TRUE(DescribeTargetInFront(target, info));

    RECT r{};
    GetWindowRect(target, &r);
    EXPECT_EQ(info.ForegroundTitle, "KESTRO TARGET");
    EXPECT_EQ(info.WindowLeft, r.left);
    EXPECT_EQ(info.WindowTop, r.top);
    EXPECT_EQ(info.RunningApps.rfind(":APP 1:KESTRO TARGET", 0), 0u) << info.RunningApps;
    EXPECT_EQ(info.ChildTitle, "DETAILS");
    EXPECT_EQ(info.ChildText,
              "<WIN_NAME ZXZ>\r\n" + Close(2, "NAME ZXZ") + Line(2, "STREET", "") + Close(2, "STREET"));
    EXPECT_NE(info.FirstWindowText.find(Line(2, "NAME ZXZ", "  ") + "FOCUS\r\n"), std::string::npos);
    GetWindowRect(field_, &r);
    EXPECT_EQ(info.FocusLeft, r.left);
    EXPECT_EQ(info.FocusTop, r.top);
}


TEST_F(WindowDescription, ToolPrintsTheWindowInformationOfAnotherProgramsForegroundWindow) {
    HWND target = nullptr;
    WindowInformation info;
    ASSERT_TRUE(DescribeTargetInFront(target, info));

    const auto run = testing::RunKestroTool(L"window-info --delay-ms 0");
    const std::string& printed = run.out;
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(printed, WindowInformationText(info));
    EXPECT_NE(printed.find("Focus child window name:DETAILS\r\n"), std::string::npos);

    EXPECT_EQ(testing::RunKestroTool(L"window-info --delay-ms soon").status, 2u);
}

// A window of our own program runs at our own level, so it never counts as run with higher rights; the
// figure says what the system reports for us and for the desktop's own program.
TEST_F(WindowDescription, AWindowOfOurOwnLevelDoesNotRunWithHigherRights) {
    HWND target = BuildTarget();
    Win32WindowTree tree;
    const auto ours = tree.OwnIntegrityLevel();
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(tree.IntegrityLevelOf(Id(target)), ours);
    EXPECT_FALSE(RunsWithHigherRights(tree, Id(target)));
    EXPECT_EQ(tree.IntegrityLevelOf(kNoWindow), std::nullopt);
    const auto desktop = tree.IntegrityLevelOf(Id(GetDesktopWindow()));
    char desktopText[16] = "not told";
    if (desktop) std::snprintf(desktopText, sizeof desktopText, "0x%X", static_cast<unsigned>(*desktop));
    std::printf("[ figure ] integrity levels: this program 0x%X, the desktop window's program %s\n",
                static_cast<unsigned>(*ours), desktopText);
}

// The read-back after a playback finds the edit box that has the focus in the target, by its class.
TEST_F(WindowDescription, TheFocusedEditBoxOfAWindowIsFoundByItsClass) {
    HWND target = BuildTarget();
    ShowWindow(target, SW_SHOW);
    ASSERT_TRUE(testing::BringToFront(target));
    SetFocus(field_);
    Win32WindowTree tree;
    EXPECT_EQ(tree.FocusIn(Id(target)), Id(field_));
    EXPECT_TRUE(IsEditClass(tree.ClassOf(Id(field_)))) << tree.ClassOf(Id(field_));
    EXPECT_FALSE(IsEditClass(tree.ClassOf(Id(target))));
    EXPECT_EQ(tree.FocusIn(Id(GetDesktopWindow())), kNoWindow);
}

// Notepad shows a file whose folder name has blanks; a missing file opens nothing.
TEST(OpenInNotepad, ShowsTheFileInNotepad) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"kestro inspection test";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\results.txt";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, "Tip\r\n", 5, &written, nullptr);
    CloseHandle(h);

    EXPECT_FALSE(win32::OpenInNotepad(win32::ToUtf8(folder + L"\\missing.txt")));
    ASSERT_TRUE(win32::OpenInNotepad(win32::ToUtf8(file)));
    HWND notepad = nullptr;
    const ULONGLONG deadline = GetTickCount64() + 15000;
    while (!notepad && GetTickCount64() < deadline) {
        testing::PumpMessages(50);
        for (HWND w = FindWindowExW(nullptr, nullptr, L"Notepad", nullptr); w;
             w = FindWindowExW(nullptr, w, L"Notepad", nullptr)) {
            if (WindowTitle(w).find(L"results") != std::wstring::npos) notepad = w;
        }
    }
    ASSERT_NE(notepad, nullptr) << "no Notepad window shows results.txt";
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    const ULONGLONG closing = GetTickCount64() + 10000;
    while (IsWindow(notepad) && GetTickCount64() < closing) testing::PumpMessages(50);
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace kestro
