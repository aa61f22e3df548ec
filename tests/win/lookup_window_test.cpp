// The real program under Wine: start-up leaves a hidden lookup window, Find lists the test data.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../../app/control_ids.h"
#include "prepared_installation.h"
#include "program_runner.h"

namespace kestro::testing {
namespace {

TEST(LookupProgram, StartsHiddenAndFindListsTheTestDataThenRefusesASecondCopy) {
    ASSERT_TRUE(PreparedInstallation());
    const std::wstring exe = LookupProgramPath();
    ASSERT_FALSE(exe.empty());
    RunningProgram program(L"\"" + exe + L"\" NOSPLASH");
    ASSERT_TRUE(program.Started());
    HWND main = WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, GetProcessId(program.Process()), 20000);
    ASSERT_NE(main, nullptr);
    // The last control made; the window is complete once it is there.
    ASSERT_NE(WaitForControl(main, IDC_COMMAND4, 20000), nullptr);
    EXPECT_EQ(WindowText(main), L"Startup");
    EXPECT_FALSE(IsWindowVisible(main));

    HWND find = GetDlgItem(main, IDC_TXTFIND);
    HWND button = GetDlgItem(main, IDC_COMMAND6);
    HWND list = GetDlgItem(main, IDC_LSTITEMS);
    ASSERT_TRUE(find && button && list);
    EXPECT_EQ(WindowText(button), L"&Find");  // Find, with its access key

    SendMessageW(find, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"zz99 4iu"));
    // What the button sends when it is clicked; the window is hidden, so no mouse can reach it.
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_COMMAND6, BN_CLICKED), reinterpret_cast<LPARAM>(button));

    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 19);
    EXPECT_EQ(ListRow(list, 0), L"1 Victoria Rd The East side Marshby Cambridgeshire ZZ99 4IU");
    EXPECT_EQ(ListRow(list, 9), L"Line 1 Town ZZ99 4IU");
    EXPECT_EQ(ListRow(list, 18), L"Company Name Line 1 Line 2 Line 3 Town County Postcode");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(WindowText(GetDlgItem(main, IDC_LABEL9)), L"Lookup Credits:2437");

    RunningProgram second(L"\"" + exe + L"\" NOSPLASH");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitForExit(20000), 0);
    EXPECT_TRUE(IsWindow(main));
}

}  // namespace
}  // namespace kestro::testing
