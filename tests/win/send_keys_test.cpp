// SendKeys against real windows: a target window with an edit control, made by this process on a
// thread of its own, is brought to the foreground, typed into, and its text read back.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "interfacing/send_keys.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/wide.h"
#include "program_runner.h"
#include "fixtures/wait_until.h"
#include "us_layout_key_records.h"

namespace kestro {
namespace {

using Clock = std::chrono::steady_clock;

// Input reaches another thread's window when that thread gets round to it, so the tests wait for
// what they expect.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return testing::WaitUntil(condition, std::chrono::duration<double>(limit).count());
}

// A top-level window holding one multi-line edit control, run by its own thread with its own
// message loop, as another application's window would be.
class TargetWindow {
public:
    TargetWindow() {
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this] { Run(); });
        WaitForSingleObject(ready_, 10000);
    }
    ~TargetWindow() {
        if (frame_) PostMessageW(frame_, WM_CLOSE, 0, 0);
        thread_.join();
        CloseHandle(ready_);
    }
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;

    HWND Frame() const { return frame_; }

    std::wstring Text() const {
        wchar_t buffer[4096] = {};
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(edit_, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 2000,
                            &copied);
        return std::wstring(buffer, copied);
    }

    void Clear() const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_BLOCK, 2000, &ignored);
    }

    bool HasKeyboardFocus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetForegroundWindow() == frame_ && GetGUIThreadInfo(threadId_, &info) &&
               info.hwndFocus == edit_;
    }

    // Makes the window the foreground window with the focus in the edit control. The window
    // manager may hand the focus over a little later; attaching to the window's input queue lets
    // this thread set the focus when asking alone does not do it.
    bool Activate() const {
        SetForegroundWindow(frame_);
        if (WaitFor([&] { return HasKeyboardFocus(); }, std::chrono::seconds(2))) return true;
        const DWORD self = GetCurrentThreadId();
        AttachThreadInput(self, threadId_, TRUE);
        SetForegroundWindow(frame_);
        SetFocus(edit_);
        AttachThreadInput(self, threadId_, FALSE);
        return WaitFor([&] { return HasKeyboardFocus(); });
    }

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_SETFOCUS:
                SetFocus(reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
                return 0;
            case WM_DESTROY:
                PostQuitMessage(0);
                return 0;
            default:
                return DefWindowProcW(hwnd, msg, wp, lp);
        }
    }

    void Run() {
        threadId_ = GetCurrentThreadId();
        WNDCLASSW wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KestroKeyTarget";
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        RegisterClassW(&wc);  // fails harmlessly when a previous target registered it
        frame_ = CreateWindowExW(0, wc.lpszClassName, L"Kestro key target", WS_OVERLAPPEDWINDOW,
                                 100, 100, 600, 300, nullptr, nullptr, wc.hInstance, nullptr);
        edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, 0,
                                580, 260, frame_, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(edit_));
        // Shown only now: showing activates the frame, which passes the focus on to the edit control.
        ShowWindow(frame_, SW_SHOW);
        SetEvent(ready_);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    HANDLE ready_ = nullptr;
    std::thread thread_;
    DWORD threadId_ = 0;
    HWND frame_ = nullptr;
    HWND edit_ = nullptr;
};



class SendKeysIntoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target_.Activate()) << "the target window never got the keyboard focus";
    }

    // Types the sequence into the cleared edit control and waits for the expected text.
    void ExpectTyped(const char* name, const std::string& sequence, const std::wstring& expected) {
        target_.Clear();
        ASSERT_TRUE(WaitFor([&] { return target_.Text().empty(); })) << name;
        std::string error;
        ASSERT_TRUE(SendKeys(sequence, false, layout_, input_, &error)) << name << ": " << error;
        WaitFor([&] { return target_.Text() == expected; });
        EXPECT_EQ(win32::ToUtf8(target_.Text()), win32::ToUtf8(expected)) << name;
    }

    TargetWindow target_;
    win32::Win32KeyboardLayout layout_;
    win32::Win32KeyboardInput input_;
};

TEST_F(SendKeysIntoWindow, TypesTheSequenceIntoTheFocusedControl) {
    struct Case { const char* name; std::string sequence; std::wstring expected; };
    const Case cases[] = {
        {"shifted characters", "Hello, World! @#$ 42", L"Hello, World! @#$ 42"},
        {"a modifier holds for the whole group", "+(abc)d", L"ABCd"},
        {"named keys with counts move and delete", "abcd{LEFT 2}X{END}{BS 2}", L"abX"},
        {"~ is Enter", "one~two", L"one\r\ntwo"},
        {"braces type syntax characters", "{+}{^}{%}{~}{{}{}}", L"+^%~{}"},
        {"parentheses in braces", "f{(}x{)}", L"f(x)"},
        {"characters above 255 and without a key", "\xE2\x82\xAC 5 \xC2\xBD \xC3\xA9",
         L"\u20AC 5 \u00BD \u00E9"},
    };
    for (const auto& c : cases) ExpectTyped(c.name, c.sequence, c.expected);
}

TEST_F(SendKeysIntoWindow, FailingSequenceTypesNothing) {
    target_.Clear();
    std::string error;
    EXPECT_FALSE(SendKeys("abc+", false, layout_, input_, &error));
    ASSERT_TRUE(SendKeys("z", false, layout_, input_, &error)) << error;
    ASSERT_TRUE(WaitFor([&] { return !target_.Text().empty(); }));
    EXPECT_EQ(target_.Text(), L"z");
}

// Caps Lock is toggled by a synthesised press of the key itself, and always toggled back.
TEST_F(SendKeysIntoWindow, LettersArriveInTheCaseAskedForWithCapsLockOn) {
    auto toggleCapsLock = [&] { input_.SendBatch({{VK_CAPITAL, 0, 0}, {VK_CAPITAL, 0, kKeyUp}}); };
    const bool wasOn = layout_.CapsLockIsON();
    if (!wasOn) toggleCapsLock();
    const bool turnedOn = WaitFor([&] { return layout_.CapsLockIsON(); });
    if (turnedOn) ExpectTyped("with Caps Lock on", "Hello World {(}x{)}", L"Hello World (x)");
    if (!wasOn) {
        toggleCapsLock();
        WaitFor([&] { return !layout_.CapsLockIsON(); });
    }
    ASSERT_TRUE(turnedOn) << "Caps Lock did not go on";
}

TEST_F(SendKeysIntoWindow, KestroToolSendTypesIntoTheFocusedWindow) {
    target_.Clear();
    const auto run = testing::RunKestroTool(L"send --delay-ms 0 " + testing::QuotedArgument(L"sent by +(tool)~"));
    EXPECT_EQ(run.status, 0u) << run.out;
    WaitFor([&] { return target_.Text() == L"sent by TOOL\r\n"; });
    EXPECT_EQ(win32::ToUtf8(target_.Text()), "sent by TOOL\r\n");
}

TEST(KestroToolKeys, PrintsTheUsLayoutRecords) {
    const auto run = testing::RunKestroTool(L"keys " + testing::QuotedArgument(win32::ToWide(test::kUsLayoutSequence)));
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.Text(), std::string(test::kKeysToolHeader) + test::kUsLayoutRecords);
}

TEST(KestroToolKeys, FailingSequenceExitsWithStatus2) {
    const auto run = testing::RunKestroTool(L"keys \"a+\"");
    EXPECT_EQ(run.status, 2u);
    EXPECT_NE(run.out.find("modifier"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace kestro
