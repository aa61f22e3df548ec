// The advanced search end to end under Wine against lookup-server, from the keyboard as a user goes:
// the Advanced button by its access key, the lists downloaded on first use into the three boxes, a
// street and a town typed (the town box completing what is typed), Enter for the search, and Enter
// on a leaf of the tree to type that address into notepad.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../app/advanced_panel_ids.h"
#include "../../app/control_ids.h"
#include "fixtures/wait_until.h"
#include "prepared_installation.h"
#include "program_runner.h"
#include "resident_program.h"

namespace kestro::testing {
namespace {

// The screen rectangle of a tree item of another process: TVM_GETITEMRECT reads the item from, and
// writes the rectangle into, memory of the tree's own process.
RECT ItemOnScreen(HWND tree, LPARAM item) {
    RECT rect{};
    DWORD pid = 0;
    GetWindowThreadProcessId(tree, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return rect;
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        WriteProcessMemory(process, remote, &item, sizeof item, nullptr);  // the item in, the rectangle out
        if (SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote))) {
            ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
            MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        } else {
            rect = RECT{};
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return rect;
}

// A double click of the user's mouse at the screen point.
void DoubleClickAt(int x, int y) {
    INPUT input[5] = {};
    for (INPUT& i : input) i.type = INPUT_MOUSE;
    input[0].mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input[0].mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].mi.dwFlags = input[3].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags = input[4].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(5, input, sizeof(INPUT));
}

TEST_F(ResidentProgram, AnAdvancedSearchByKeyboardTypesTheChosenLeafIntoNotepad) {
    ASSERT_TRUE(TestLookupServer());
    const std::string postcode = TestServerPostcode();
    DeleteFileW((InstallFolder() + L"\\lookup.xml").c_str());  // the lists come down on first use
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    ASSERT_GE(SearchAndWaitForRows(postcode), 0);
    std::wstring street, town;
    StreetAndTown(ListRow(GetDlgItem(main_, IDC_LSTITEMS), 0), street, town);
    ASSERT_FALSE(street.empty() || town.empty()) << ControlText(GetDlgItem(main_, IDC_LSTITEMS));

    const ULONGLONG opened = GetTickCount64();
    PressKeys({VK_MENU, 'V'});  // Ad&vanced...
    HWND panel = GetDlgItem(main_, IDD_ADVANCED);
    ASSERT_NE(panel, nullptr);
    HWND organisation = GetDlgItem(panel, IDC_ADV_ORGANISATION);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) && FocusOf(main_) == organisation; }, 10,
                          [] { PumpMessages(20); }))
        << "the panel did not open with the caret in its first box: panel shown " << IsWindowVisible(panel)
        << ", Advanced button shown " << IsWindowVisible(GetDlgItem(main_, IDC_COMMAND9)) << ", focus on "
        << GetDlgCtrlID(FocusOf(main_)) << ", caption " << ControlText(main_) << ", a box: "
        << [&] {
               HWND box = FindDialogOf(pid_, [&](HWND w) { return w != main_; }, 100);
               return box ? ControlText(box) + " / " + std::string(AllText(box).begin(), AllText(box).end()) : std::string("none");
           }();
    // The search row makes way for the panel (drawn right after it).
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(GetDlgItem(main_, IDC_TXTFIND)); }, 15, [] { PumpMessages(20); }));
    HWND towns = GetDlgItem(panel, IDC_ADV_TOWN);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(GetDlgItem(panel, IDC_ADV_POSTCODEAREA), CB_GETCOUNT, 0, 0) > 0; },
                          15, [] { PumpMessages(20); }))
        << "the lookup lists did not fill the boxes";
    std::printf("[ figure ] Advanced pressed to the three list boxes filled (lists downloaded, one box per 250 ms tick):"
                " %llu ms\n", static_cast<unsigned long long>(GetTickCount64() - opened));
    EXPECT_GT(SendMessageW(towns, CB_GETCOUNT, 0, 0), 0);
    EXPECT_GT(SendMessageW(GetDlgItem(panel, IDC_ADV_COUNTY), CB_GETCOUNT, 0, 0), 0);

    PressKeys({VK_TAB});  // building
    PressKeys({VK_TAB});  // street
    TypeText(street);
    PressKeys({VK_TAB});  // town
    ASSERT_TRUE(WaitUntil([&] { return IsChild(towns, FocusOf(main_)); }, 15, [] { PumpMessages(20); }))
        << "focus on " << GetDlgCtrlID(FocusOf(main_)) << ", street box \"" << ControlText(GetDlgItem(panel, IDC_ADV_STREET))
        << "\", building box \"" << ControlText(GetDlgItem(panel, IDC_ADV_BUILDING)) << "\", organisation box \""
        << ControlText(organisation) << "\"";
    TypeText(town);
    const std::string townText(town.begin(), town.end());
    EXPECT_TRUE(WaitUntil([&] { return ControlText(towns) == townText; }, 15, [] { PumpMessages(20); }))
        << ControlText(towns);
    const ULONGLONG searched = GetTickCount64();
    PressKeys({VK_RETURN});  // Enter in a criterion runs the search

    HWND tree = GetDlgItem(panel, IDC_ADV_TREE);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 1; }, 15, [] { PumpMessages(20); }))
        << "no tree: " << ControlText(GetDlgItem(panel, IDC_ADV_TOPWARNING)) << " | "
        << ControlText(GetDlgItem(panel, IDC_ADV_BOTTOMWARNING));
    std::printf("[ figure ] Enter to the results tree filled (%ld nodes, lookup-server on loopback): %llu ms\n",
                static_cast<long>(SendMessageW(tree, TVM_GETCOUNT, 0, 0)),
                static_cast<unsigned long long>(GetTickCount64() - searched));
    EXPECT_EQ(ControlText(GetDlgItem(panel, IDC_ADV_CRITERIA)),
              "Please double click on Building Name/Number to select address");

    // To the tree by Tab, then the first leaf chosen with Enter.
    // One Tab at a time, each once the last has moved the focus (a busy machine is slow to take them).
    std::string visited;
    for (int i = 0; i < 10 && FocusOf(main_) != tree; ++i) {
        HWND before = FocusOf(main_);
        PressKeys({VK_TAB});
        WaitUntil([&] { return FocusOf(main_) != before; }, 10, [] { PumpMessages(20); });
        visited += std::to_string(GetDlgCtrlID(FocusOf(main_))) + " ";
    }
    ASSERT_EQ(FocusOf(main_), tree) << "the focus went through " << visited;
    const auto heading = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    const auto leaf = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, heading));
    ASSERT_NE(leaf, 0);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, leaf);
    PumpMessages(100);
    PressKeys({VK_RETURN});

    const std::string streetText(street.begin(), street.end());
    std::string typed;
    WaitUntil([&] { return (typed = notepad_.Text()).find(postcode) != std::string::npos; }, 15,
              [] { PumpMessages(50); });
    EXPECT_NE(typed.find(streetText), std::string::npos) << typed;
    EXPECT_NE(typed.find(postcode), std::string::npos) << typed;
    EXPECT_FALSE(IsWindowVisible(main_));

    // Again from the hot key, the criteria and the tree kept: Find, and a double click on the second leaf.
    ASSERT_GE(ActivateOverNotepad({VK_CONTROL, VK_F12}), 0);
    PressKeys({VK_MENU, 'V'});
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel); }, 10, [] { PumpMessages(20); }));
    EXPECT_EQ(ControlText(GetDlgItem(panel, IDC_ADV_STREET)), streetText);
    PostMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_ADV_FIND, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_ADV_FIND)));
    PumpMessages(500);
    ASSERT_GT(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);
    const auto first = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                        static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0))));
    const auto second = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, first));
    ASSERT_NE(second, 0);
    const RECT r = ItemOnScreen(tree, second);
    ASSERT_LT(r.left, r.right) << "no rectangle for the leaf";
    notepad_.Clear();
    DoubleClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    WaitUntil([&] { return (typed = notepad_.Text()).find(postcode) != std::string::npos; }, 15,
              [] { PumpMessages(50); });
    EXPECT_NE(typed.find(streetText), std::string::npos) << "double click delivered: \"" << typed << "\"";
}

}  // namespace
}  // namespace kestro::testing
