// One scripted lookup against the resident program, as a user would do it: notepad in front, the
// hot key Ctrl+F12, a postcode typed into the lookup window and Find pressed; the rows are printed.
// ./dev run uses it to show the program working on a virtual display.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../app/control_ids.h"
#include "../win/program_runner.h"

int wmain(int argc, wchar_t** argv) {
    using namespace kestro::testing;
    const std::wstring search = argc > 1 ? argv[1] : L"ZZ99";
    const std::wstring exe = LookupProgramPath();
    HWND main = FindWindowW(KESTRO_MAIN_WINDOW_CLASS, nullptr);
    static RunningProgram* program = nullptr;
    if (!main) {
        program = new RunningProgram(L"\"" + exe + L"\" NOSPLASH");
        if (!program->Started()) return 2;
        main = WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, GetProcessId(program->Process()), 30000);
    }
    if (!main || !WaitForControl(main, IDC_TIPS, 30000)) {
        std::fprintf(stderr, "demo_lookup: the lookup window did not appear\n");
        return 2;
    }
    WaitForInputIdle(program ? program->Process() : nullptr, 10000);
    static Notepad* notepad = new Notepad();  // stays open for the screenshot
    if (!notepad->Ready() || !BringToFront(notepad->Frame())) {
        std::fprintf(stderr, "demo_lookup: notepad did not come to the front\n");
        return 2;
    }
    std::wprintf(L"Notepad in front; pressing Ctrl+F12\n");
    PressKeys({VK_CONTROL, VK_F12});
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (!(IsWindowVisible(main) && GetForegroundWindow() == main && WindowText(main) != L"Startup") &&
           GetTickCount64() < deadline) {
        PumpMessages(20);
    }
    if (!IsWindowVisible(main)) {
        std::fprintf(stderr, "demo_lookup: the hot key did not bring the lookup window up\n");
        return 1;
    }
    std::wprintf(L"Lookup window: \"%ls\"\n", WindowText(main).c_str());
    PumpMessages(300);
    TypeText(search);
    PressKeys({VK_RETURN});
    PumpMessages(500);
    HWND list = GetDlgItem(main, IDC_LSTITEMS);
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
    if (count == 0) return 1;
    // Enter on the first row delivers the address into notepad.
    PressKeys({VK_RETURN});
    std::string typed;
    for (int i = 0; i < 100; ++i) {
        PumpMessages(50);
        const std::string now = notepad->Text();
        if (now == typed && !now.empty() && i > 40) break;
        typed = now;
    }
    std::printf("Typed into notepad:\n%s\n", typed.c_str());
    std::fflush(stdout);
    // The program stays running for the screenshot; ./dev run ends the Wine session afterwards.
    return typed.empty() ? 1 : 0;
}
