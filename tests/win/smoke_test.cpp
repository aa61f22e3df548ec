// The test host itself: the focus and typing tests rely on a desktop whose window manager lets a new
// top-level window take the foreground. When this fails, they fail for the same reason.
#include <gtest/gtest.h>
#include <windows.h>

#include "program_runner.h"

TEST(WineHost, NewWindowTakesTheForegroundOnTheDesktop) {
    EXPECT_GE(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_GE(GetSystemMetrics(SM_CYSCREEN), 480);
    HWND window = CreateWindowExW(0, L"STATIC", L"kestro host check", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                  300, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(kestro::testing::BringToFront(window));
    DestroyWindow(window);
}
