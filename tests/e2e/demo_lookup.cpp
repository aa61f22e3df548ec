// One scripted lookup against the resident program, as a user would do it: notepad in front, the
// hot key Ctrl+F12, a postcode typed into the lookup window and Enter pressed; the rows are printed,
// then Enter on the first row types the address into notepad. ./dev run uses it to show the program
// working. Arguments: the search, and optionally a file for a picture of the screen (BMP) taken
// while the lookup window lists the rows.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../app/control_ids.h"
#include "../win/program_runner.h"

namespace {

// The whole screen as a 24-bit BMP file (a 32-bit one would be read with its unused fourth byte as
// transparency, and show white).
bool SaveScreen(const std::wstring& path) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up rows, as a BMP file keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;  // rows padded to four bytes
        const DWORD size = stride * static_cast<DWORD>(height);
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;  // "BM"
        file.bfOffBits = sizeof file + sizeof info.bmiHeader;
        file.bfSize = file.bfOffBits + size;
        if (FILE* out = _wfopen(path.c_str(), L"wb")) {
            saved = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                    std::fwrite(bits, size, 1, out) == 1;
            saved = std::fclose(out) == 0 && saved;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

// Why a search listed nothing, as far as the window tells.
void SayWhyNothingWasListed(HWND main) {
    using namespace kestro::testing;
    std::wprintf(L"The lookup window says: \"%ls\"", WindowText(main).c_str());
    const std::wstring credits = WindowText(GetDlgItem(main, IDC_LABEL9));
    if (!credits.empty()) std::wprintf(L", \"%ls\"", credits.c_str());
    std::wprintf(L"\n");
    if (IsWindowVisible(GetDlgItem(main, IDC_TEXT1_7))) {
        std::wprintf(L"The thoroughfare search is on (Settings > Thoroughfare search): the postcode's street is shown"
                     L" for a house number instead of a list.\n");
    }
}

}  // namespace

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
    HWND list = GetDlgItem(main, IDC_LSTITEMS);
    // Rows, the thoroughfare frame, or a search that has ended (the button reads Find again) for a while.
    const ULONGLONG searched = GetTickCount64();
    for (const ULONGLONG end = searched + 15000; GetTickCount64() < end;) {
        PumpMessages(50);
        if (SendMessageW(list, LB_GETCOUNT, 0, 0) > 0 || IsWindowVisible(GetDlgItem(main, IDC_TEXT1_7))) break;
        if (GetTickCount64() - searched > 3000 && WindowText(GetDlgItem(main, IDC_COMMAND6)) == L"&Find") break;
    }
    PumpMessages(300);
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
    if (argc > 2 && SaveScreen(argv[2])) std::wprintf(L"Screen with the rows listed saved\n");
    if (count == 0) {
        SayWhyNothingWasListed(main);
        std::fflush(stdout);
        return 1;
    }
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
