/*
 * Tests the Win32 shell helpers against the real system: running a hidden program and reading its
 * exit code, the boxes shown when a file cannot be opened for the user, the clock's monotonic time
 * and local date, and the computer name, user name and temp folder. Boxes raised by
 * OpenFileForUser are caught by a DialogAnswerer made before the calls, and Stop hands back each
 * one's title and text in the order shown.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "common/program_state.h"

#include "dialog_answerer.h"
#include "platform/win32/shell_utils.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_system_info.h"

namespace kestro {
namespace {

using kestro::testing::DialogAnswerer;

TEST(RunAndWait, WaitsForTheProgramAndGivesItsExitCode) {
    unsigned long code = 0;
    // cmd /c exit 7 ends with code 7, so a true result with code 7 shows the call waited for the
    // process to end and read its exit code.
    EXPECT_TRUE(RunAndWait("cmd.exe /c exit 7", SW_HIDE, &code));
    EXPECT_EQ(code, 7u);
    // A program that cannot be started gives false; no code pointer is passed here.
    EXPECT_FALSE(RunAndWait("kestro-no-such-program.exe", SW_HIDE));
}

TEST(OpenFileForUser, TellsTheUserWhenTheFileCannotBeOpened) {
    ProgramState state;
    state.ProgramTitle = "Kestro Open Test";
    const std::string folder = Win32SystemInfo().TempFolder();
    const std::string log = folder + "\\kestro-missing-file.Log";
    DialogAnswerer answerer;
    // Per the checks below, the .Log file gives two boxes (the failure, then how to find it and
    // pick Notepad) and the .txt file gives one, so exactly three are seen and seen[2] names the
    // .txt file.
    OpenFileForUser(state.ProgramTitle, nullptr, log, false, "");
    OpenFileForUser(state.ProgramTitle, nullptr, folder + "\\kestro-missing-file.txt", false, "");
    OpenFileForUser(state.ProgramTitle, nullptr, log, true, "");  // Notepad only for a file that exists: nothing
    const auto seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "Kestro Open Test");
    EXPECT_NE(seen[0].texts.find("Unable to open file '" + log + "'"), std::string::npos);
    EXPECT_NE(seen[1].texts.find("Please find '" + log + "' using windows explorer"), std::string::npos);
    EXPECT_NE(seen[1].texts.find("Then select Notepad from the list of applications."), std::string::npos);
    EXPECT_NE(seen[2].texts.find("kestro-missing-file.txt'"), std::string::npos);
}

TEST(Win32Clock, MonotonicTimeAdvancesAcrossASleep) {
    Win32Clock clock;
    const double start = clock.MonotonicSeconds();
    clock.Sleep(0.05);
    const double elapsed = clock.MonotonicSeconds() - start;
    // The lower bound allows 5 ms of slack under the 50 ms sleep; the upper bound only catches a
    // clock that jumps.
    EXPECT_GE(elapsed, 0.045);
    EXPECT_LT(elapsed, 5.0);
    SYSTEMTIME t;
    GetLocalTime(&t);
    // Only the year is compared, so a reading taken across a minute or day boundary still matches.
    EXPECT_EQ(clock.Now().year, t.wYear);
}

TEST(Win32SystemInfo, NamesAndTempFolder) {
    Win32SystemInfo system;
    EXPECT_FALSE(system.ComputerName().empty());
    EXPECT_FALSE(system.UserName().empty());
    const std::string temp = system.TempFolder();
    ASSERT_FALSE(temp.empty());
    // The folder comes back with no trailing backslash, so callers join names with "\\".
    EXPECT_NE(temp.back(), '\\');
    // The path must name something that exists on disk.
    EXPECT_NE(GetFileAttributesW(win32::ToWide(temp).c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace kestro
