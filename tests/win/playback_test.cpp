// Definition playback against real applications: Wine's notepad receives a whole address, typed and
// pasted, and a window of this test receives the click of option "C".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "interfacing/interface_defs.h"
#include "interfacing/playback.h"
#include "interfacing/send_keys.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_mouse.h"
#include "program_runner.h"

namespace kestro {
namespace {


// The real desktop: keys through SendKeys on this thread's layout, the clipboard, the mouse and
// sleeping; pending messages of this thread run where the playback lets them.
class RealDesktop {
public:
    PlaybackDesktop Desktop() {
        return PlaybackDesktop{
            clock_, clipboard_, mouse_,
            [this](const std::string& keys) { return SendKeys(keys, false, layout_, input_); },
            [] { testing::PumpMessages(0); }};
    }

private:
    Win32Clock clock_;
    win32::Win32Clipboard clipboard_;
    win32::Win32Mouse mouse_;
    win32::Win32KeyboardLayout layout_;
    win32::Win32KeyboardInput input_;
};

// Wine's notepad, started for one test and ended with it.
class Notepad {
public:
    Notepad() {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring command = L"notepad.exe";
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi_)) {
            return;
        }
        WaitForInputIdle(pi_.hProcess, 10000);
        const ULONGLONG deadline = GetTickCount64() + 15000;
        while (!frame_ && GetTickCount64() < deadline) {
            testing::PumpMessages(50);
            for (HWND w = FindWindowExW(nullptr, nullptr, L"Notepad", nullptr); w;
                 w = FindWindowExW(nullptr, w, L"Notepad", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == pi_.dwProcessId && IsWindowVisible(w)) frame_ = w;
            }
        }
        if (frame_) edit_ = FindWindowExW(frame_, nullptr, L"Edit", nullptr);
    }
    ~Notepad() {
        // Ended outright: a notepad with typed text would ask whether to save it.
        if (pi_.hProcess) {
            TerminateProcess(pi_.hProcess, 0);
            WaitForSingleObject(pi_.hProcess, 5000);
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
        }
    }
    Notepad(const Notepad&) = delete;
    Notepad& operator=(const Notepad&) = delete;

    bool Ready() const { return frame_ && edit_; }
    HWND Frame() const { return frame_; }

    std::string Text() const {
        std::vector<wchar_t> buffer(8192);
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(edit_, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                            SMTO_BLOCK, 2000, &copied);
        return win32::ToUtf8(std::wstring(buffer.data(), copied));
    }

    // The text once it has stopped changing (input reaches notepad when it gets round to it).
    std::string SettledText() const {
        std::string last = Text();
        for (int stable = 0, i = 0; stable < 5 && i < 200; ++i) {
            testing::PumpMessages(50);
            const std::string now = Text();
            stable = (now == last && !now.empty()) ? stable + 1 : 0;
            last = now;
        }
        return last;
    }

private:
    PROCESS_INFORMATION pi_{};
    HWND frame_ = nullptr;
    HWND edit_ = nullptr;
};

PlaybackAddress Address() {
    PlaybackAddress a;
    a.company = "A+B (UK) Ltd";
    a.line1 = "1 High St";
    a.line2 = "";
    a.line3 = "50% {East} ~side";
    a.town = "Marshby";
    a.county = "Cambs";
    a.postcode = "ZZ99 4IU";
    return a;
}

const char* const kExpectedLines =
    "A+B (UK) Ltd\r\n1 High St\r\n50% {East} ~side\r\nMarshby\r\nCambs\r\nZZ99 4IU\r\n";

class PlaybackIntoNotepad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(notepad_.Ready()) << "notepad did not start";
        ASSERT_TRUE(testing::BringToFront(notepad_.Frame())) << "notepad never became the foreground window";
    }

    std::string Play(const std::string& definition) {
        PlaybackDesktop desktop = real_.Desktop();
        PlayDefinition(definition, 1, Address(), {}, desktop);
        return notepad_.SettledText();
    }

    Notepad notepad_;
    RealDesktop real_;
};

TEST_F(PlaybackIntoNotepad, DefaultDefinitionTypesTheAddressLineByLine) {
    EXPECT_EQ(Play(kDefaultDefinition), kExpectedLines);
}

TEST_F(PlaybackIntoNotepad, ClipboardSpeedPastesTheSameText) {
    EXPECT_EQ(Play("App,,3,,,,,,,,,,1,COMPANY,{enter},,1,LINE1,{enter},,1,LINE2,{enter},,1,LINE3,{enter},,"
                   "1,TOWN,{enter},,1,COUNTY,{enter},,1,POSTCODE,{enter},"),
              kExpectedLines);
}

TEST_F(PlaybackIntoNotepad, EachKeySpeedTypesTheSameText) {
    EXPECT_EQ(Play("App,,1,,,,,,,,,,1,COMPANY,{enter},,1,LINE1,{enter},,1,LINE2,{enter},,1,LINE3,{enter},,"
                   "1,TOWN,{enter},,1,COUNTY,{enter},,1,POSTCODE,{enter},"),
              kExpectedLines);
}

// Runs kestro-tool with the arguments, each quoted, and returns its exit status.
DWORD RunTool(const std::vector<std::wstring>& args) {
    std::wstring arguments;
    for (const auto& a : args) arguments += testing::QuotedArgument(a) + L" ";
    return testing::RunKestroTool(arguments).status;
}

TEST_F(PlaybackIntoNotepad, KestroToolPlaysIntoTheFocusedWindow) {
    const std::wstring definition = win32::ToWide(kDefaultDefinition);
    EXPECT_EQ(RunTool({L"play", L"--definition", definition, L"--company", L"A+B (UK) Ltd", L"--line1",
                       L"1 High St", L"--line3", L"50% {East} ~side", L"--town", L"Marshby", L"--county",
                       L"Cambs", L"--postcode", L"ZZ99 4IU", L"--delay-ms", L"0"}),
              0u);
    EXPECT_EQ(notepad_.SettledText(), kExpectedLines);
}

TEST(Win32Mouse, PixelsBecomeAbsoluteUnitsHeldToTheScreen) {
    EXPECT_EQ(win32::AbsoluteMouseUnits(512, 1024), 32768);
    EXPECT_EQ(win32::AbsoluteMouseUnits(1023, 1024), 65471);
    EXPECT_EQ(win32::AbsoluteMouseUnits(0, 768), 0);
    EXPECT_EQ(win32::AbsoluteMouseUnits(-20, 768), 0);
    EXPECT_EQ(win32::AbsoluteMouseUnits(5000, 768), 65535);
}

// A window of this test whose child records where it is clicked.
std::vector<POINT> g_clicks;

LRESULT CALLBACK ClickChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN)
        g_clicks.push_back({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(PlaybackClick, OptionCClicksIntoTheFieldTheFocusProbeFound) {
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = DefWindowProcW;
    frameClass.hInstance = GetModuleHandleW(nullptr);
    frameClass.lpszClassName = L"KestroPlaybackClickFrame";
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&frameClass);
    WNDCLASSW childClass = frameClass;
    childClass.lpfnWndProc = ClickChildProc;
    childClass.lpszClassName = L"KestroPlaybackClickField";
    RegisterClassW(&childClass);

    HWND frame = CreateWindowExW(0, frameClass.lpszClassName, L"Kestro click target", WS_OVERLAPPEDWINDOW,
                                 200, 150, 500, 300, nullptr, nullptr, frameClass.hInstance, nullptr);
    HWND field = CreateWindowExW(0, childClass.lpszClassName, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 60,
                                 200, 30, frame, nullptr, frameClass.hInstance, nullptr);
    ShowWindow(frame, SW_SHOW);
    ASSERT_TRUE(testing::BringToFront(frame));
    RECT r{};
    GetWindowRect(field, &r);

    PlaybackWindow window;
    window.focusProbeWanted = true;
    window.focusLeft = r.left;
    window.focusTop = r.top;
    RealDesktop real;
    PlaybackDesktop desktop = real.Desktop();
    g_clicks.clear();
    PlayDefinition("App,,30,,,,,C,,,,,", 1, {}, window, desktop);
    testing::PumpMessages(300);

    // Client coordinates of the field count from inside its border.
    POINT corner{r.left, r.top};
    ScreenToClient(field, &corner);
    ASSERT_EQ(g_clicks.size(), 1u);
    EXPECT_NEAR(g_clicks[0].x, corner.x + 15, 1);
    EXPECT_NEAR(g_clicks[0].y, corner.y + 8, 1);
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_NEAR(pointer.x, r.left - 20, 1);
    EXPECT_NEAR(pointer.y, r.top, 1);
    DestroyWindow(frame);
    testing::PumpMessages(10);
}

}  // namespace
}  // namespace kestro
