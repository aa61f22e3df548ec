// One scripted lookup against the running program, as a user would do it: bring up the lookup
// window, type a postcode, press Find and read the rows. ./dev run uses it to show the program
// working on a virtual display.
#include <windows.h>

#include <cstdio>
#include <string>

#include "../../app/control_ids.h"
#include "../win/program_runner.h"

int wmain(int argc, wchar_t** argv) {
    using namespace kestro::testing;
    const std::wstring search = argc > 1 ? argv[1] : L"ZZ99";
    const std::wstring exe = LookupProgramPath();
    if (exe.empty()) {
        std::fprintf(stderr, "demo_lookup: the program is not beside this tool\n");
        return 2;
    }
    HWND main = FindWindowW(KESTRO_MAIN_WINDOW_CLASS, nullptr);
    static RunningProgram* program = nullptr;
    if (!main) {
        program = new RunningProgram(L"\"" + exe + L"\" NOSPLASH");
        if (!program->Started()) return 2;
        main = WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, GetProcessId(program->Process()), 30000);
    }
    if (!main || !WaitForControl(main, IDC_COMMAND4, 30000)) {
        std::fprintf(stderr, "demo_lookup: the lookup window did not appear\n");
        return 2;
    }
    // Until the hot keys exist, show the window the way an activation will.
    ShowWindow(main, SW_SHOWNORMAL);
    SetForegroundWindow(main);
    HWND find = GetDlgItem(main, IDC_TXTFIND);
    HWND button = GetDlgItem(main, IDC_COMMAND6);
    HWND list = GetDlgItem(main, IDC_LSTITEMS);
    SendMessageW(find, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(search.c_str()));
    SendMessageW(button, BM_CLICK, 0, 0);
    Sleep(300);
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    std::wprintf(L"Searched \"%ls\": %d rows\n", search.c_str(), static_cast<int>(count));
    for (int i = 0; i < count; ++i) {
        wchar_t row[1024] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 1024) {
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
        }
        std::wprintf(L"  %ls\n", row);
    }
    std::fflush(stdout);
    // The program stays running for the screenshot; ./dev run ends the Wine session afterwards.
    return count > 0 ? 0 : 1;
}
