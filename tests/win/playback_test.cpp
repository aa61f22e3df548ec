// Definition playback against real applications: Wine's notepad receives a whole address, typed and
// pasted, and a window of this test receives the click of option "C".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "interfacing/interface_defs.h"
#include "interfacing/playback.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_mouse.h"
#include "program_runner.h"
#include "real_desktop.h"

namespace kestro {
namespace {

using testing::RealDesktop;

// Line2 is empty, and the expected text has six lines rather than seven, so playback skips an
// empty field instead of typing a blank line; +, parentheses, %, braces and ~ must arrive as
// literal characters.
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

// Each line ends in \r\n, the line break notepad's edit control hands back.
const char* const kExpectedLines =
    "A+B (UK) Ltd\r\n1 High St\r\n50% {East} ~side\r\nMarshby\r\nCambs\r\nZZ99 4IU\r\n";

class PlaybackIntoNotepad : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT that fails in SetUp ends the test before any input is played into another
        // window.
        ASSERT_TRUE(notepad_.Ready()) << "notepad did not start";
        ASSERT_TRUE(testing::BringToFront(notepad_.Frame())) << "notepad never became the foreground window";
    }

    std::string Play(const std::string& definition) {
        PlaybackDesktop desktop = real_.Desktop();
        PlayDefinition(definition, 1, Address(), {}, desktop);
        return notepad_.SettledText();
    }

    testing::Notepad notepad_;
    RealDesktop real_;
};

TEST_F(PlaybackIntoNotepad, DefaultDefinitionTypesTheAddressLineByLine) {
    EXPECT_EQ(Play(kDefaultDefinition), kExpectedLines);
}

TEST_F(PlaybackIntoNotepad, ClipboardSpeedPastesTheSameText) {
    // This definition differs from the next test's only in its third field, 3 against 1; both must
    // give the same text as kDefaultDefinition.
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
    // --line2 is left out, matching the empty line2 of Address(); the tool runs as its own process
    // and types into notepad, which SetUp made the foreground window.
    EXPECT_EQ(RunTool({L"play", L"--definition", definition, L"--company", L"A+B (UK) Ltd", L"--line1",
                       L"1 High St", L"--line3", L"50% {East} ~side", L"--town", L"Marshby", L"--county",
                       L"Cambs", L"--postcode", L"ZZ99 4IU", L"--delay-ms", L"0"}),
              0u);
    EXPECT_EQ(notepad_.SettledText(), kExpectedLines);
}

TEST(Win32Mouse, PixelsBecomeAbsoluteUnitsHeldToTheScreen) {
    // The expectations fit pixel × 65535 ÷ width, rounded: 512 of 1024 gives 32767.5, so 32768,
    // and 1023 gives 65471.0; pixels outside the screen are held to 0 and 65535.
    EXPECT_EQ(win32::AbsoluteMouseUnits(512, 1024), 32768);
    EXPECT_EQ(win32::AbsoluteMouseUnits(1023, 1024), 65471);
    EXPECT_EQ(win32::AbsoluteMouseUnits(0, 768), 0);
    EXPECT_EQ(win32::AbsoluteMouseUnits(-20, 768), 0);
    EXPECT_EQ(win32::AbsoluteMouseUnits(5000, 768), 65535);
}

// A window of this test whose child records where it is clicked.
std::vector<POINT> g_clicks;

// Casting through short keeps a point left of or above the client area negative; the window
// belongs to this thread, so a click is recorded only when this thread's messages are pumped.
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
    // The probe's position is the field's outer top-left corner, in screen coordinates.
    window.focusLeft = r.left;
    window.focusTop = r.top;
    RealDesktop real;
    PlaybackDesktop desktop = real.Desktop();
    g_clicks.clear();
    PlayDefinition("App,,30,,,,,C,,,,,", 1, {}, window, desktop);
    // Gives the click time to arrive and be dispatched to ClickChildProc.
    testing::PumpMessages(300);

    // Client coordinates of the field count from inside its border.
    POINT corner{r.left, r.top};
    ScreenToClient(field, &corner);
    ASSERT_EQ(g_clicks.size(), 1u);
    // With a one-pixel border the corner is (-1, -1) and the click is expected at (14, 7), which
    // is 15 and 8 pixels in from the field's outer corner.
    EXPECT_NEAR(g_clicks[0].x, corner.x + 15, 1);
    EXPECT_NEAR(g_clicks[0].y, corner.y + 8, 1);
    POINT pointer{};
    GetCursorPos(&pointer);
    // The pointer is then expected 20 pixels left of the field, level with its top.
    EXPECT_NEAR(pointer.x, r.left - 20, 1);
    EXPECT_NEAR(pointer.y, r.top, 1);
    DestroyWindow(frame);
    testing::PumpMessages(10);
}

}  // namespace
}  // namespace kestro
