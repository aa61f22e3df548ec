/*
 * Tests the top-most message box, the top-most input box and MakeTopMost on real windows. Each box
 * is answered by a DialogAnswerer whose callback gets the dialog's handle and posts a button
 * click; Stop then returns each box seen, with its title, its text and whether it was top-most.
 * The tests fix which button value comes back, how an empty title falls back to the program title,
 * and what the input box returns for OK and for Cancel.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "common/program_state.h"

#include "dialog_answerer.h"
#include "platform/win32/top_message.h"

namespace kestro {
namespace {

using kestro::testing::DialogAnswerer;

TEST(ShowTopMessage, ShowsATopMostBoxAndReturnsTheButtonPressed) {
    ProgramState state;
    state.ProgramTitle = "Kestro Test Title";
    // Presses No, so the return value shows the button pressed is handed back as it is.
    DialogAnswerer answerer([](HWND dlg) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0); });
    EXPECT_EQ(ShowTopMessage(state.ProgramTitle, "Are you sure you want to close?", MB_YESNO, "Close"), IDNO);
    const auto seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Close");
    EXPECT_NE(seen[0].texts.find("Are you sure you want to close?"), std::string::npos);
    EXPECT_TRUE(seen[0].topMost);
}

TEST(ShowTopMessage, StyleMinus99IsOneOkButtonAndEmptyTitleIsTheProgramTitle) {
    ProgramState state;
    state.ProgramTitle = "Kestro Test Title";
    bool onlyOk = false;
    DialogAnswerer answerer([&onlyOk](HWND dlg) {
        onlyOk = GetDlgItem(dlg, IDOK) != nullptr && GetDlgItem(dlg, IDYES) == nullptr &&
                 GetDlgItem(dlg, IDCANCEL) == nullptr;
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // Style -99 must give a box with only an OK button, and the empty title must become the
    // program title.
    EXPECT_EQ(ShowTopMessage(state.ProgramTitle, "Done", -99, ""), IDOK);
    const auto seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Kestro Test Title");
    EXPECT_TRUE(onlyOk);
}

TEST(AskTopInput, ReturnsTheTextTypedOrEmptyWhenCancelled) {
    ProgramState state;
    std::string shownDefault;
    DialogAnswerer typing([&shownDefault](HWND dlg) {
        wchar_t buf[256] = {};
        // Control 101 is the input box's edit field; its starting text is read before being
        // replaced.
        GetDlgItemTextW(dlg, 101, buf, 256);
        shownDefault = win32::ToUtf8(buf);
        SetDlgItemTextW(dlg, 101, L"Caf\u00e9 SW1A 1AA");
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // The wide text typed into the box comes back as UTF-8.
    EXPECT_EQ(AskTopInput(state.ProgramTitle, "Enter the password", "Password", "default text"), "Caf\xC3\xA9 SW1A 1AA");
    const auto seen = typing.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Password");
    EXPECT_NE(seen[0].texts.find("Enter the password"), std::string::npos);
    EXPECT_TRUE(seen[0].topMost);
    EXPECT_EQ(shownDefault, "default text");

    DialogAnswerer cancelling(
        [](HWND dlg) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    // Cancel gives an empty string even though a default was passed, and the empty title falls
    // back to the program title, here ProgramState's default.
    EXPECT_EQ(AskTopInput(state.ProgramTitle, "Enter the password", "", "typed"), "");
    const auto cancelled = cancelling.Stop();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].title, state.ProgramTitle);
}

TEST(MakeTopMost, RaisesWithoutMovingOrSizing) {
    const HWND w = CreateWindowExW(0, L"STATIC", L"plain", WS_POPUP | WS_VISIBLE, 30, 40, 200, 100, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    RECT before{}, after{};
    GetWindowRect(w, &before);
    // Only the top-most flag may change; the window's rectangle must match before and after.
    MakeTopMost(w);
    GetWindowRect(w, &after);
    EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.right, after.right);
    EXPECT_EQ(before.bottom, after.bottom);
    DestroyWindow(w);
}

}  // namespace
}  // namespace kestro
