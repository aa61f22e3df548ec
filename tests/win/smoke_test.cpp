#include <gtest/gtest.h>
#include <windows.h>

TEST(WineHost, RunsWindowsPrograms) { EXPECT_NE(GetCurrentProcessId(), 0u); }
