/*
 * Drives the resident program from outside its process for end-to-end tests. SetUp starts it from
 * the prepared installation, waits until its main window and tips control exist, prints its
 * start-up time and working set, and readies Notepad. The free helpers read other processes'
 * controls through timed window messages, find the program's dialogs by its process id, split
 * listed rows, set the user's server values in the registry, and read or write install-folder
 * files and clipboard text. ActivateOver and SearchAndWaitForRows use main_, so they can only run
 * after SetUp, and each times from its keypress to the window state it waits for.
 */
#include "resident_program.h"

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../app/control_ids.h"
#include "fixtures/wait_until.h"
#include "prepared_installation.h"

namespace kestro::testing {

// The text a control of another process holds now: GetWindowText across processes gives only the text
// the window was created with; WM_GETTEXT asks the control itself.
std::wstring TextNow(HWND control) {
    // Both messages are sent with a two-second timeout and abort-if-hung, so a stuck target cannot
    // stall the test; a failed or timed-out send gives an empty string.
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return L"";
    // One extra character for the terminator WM_GETTEXT writes; the buffer size passed below
    // includes it.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             2000, &copied))
        return L"";
    // Trimmed to the count WM_GETTEXT reports as copied, which drops the terminator and any unused
    // space.
    text.resize(copied);
    return text;
}

std::string ControlText(HWND control) { return win32::ToUtf8(TextNow(control)); }

// The address boxes as the Notepad definition types them: each field with a value, then Enter.
std::string BoxesAsTyped(HWND main) {
    std::string text;
    for (int id : {IDC_TXTCOMPANY, IDC_TXTLINE1, IDC_TXTLINE2, IDC_TXTLINE3, IDC_TXTTOWN, IDC_TXTCOUNTY,
                   IDC_TXTPOSTCODE}) {
        const std::string value = ControlText(GetDlgItem(main, id));
        if (!value.empty()) text += value + "\r\n";
    }
    return text;
}

HWND FindDialogOf(DWORD pid, const std::function<bool(HWND)>& wanted, DWORD milliseconds) {
    HWND found = nullptr;
    // Each poll walks every top-level window of the dialog class and stops at the first that
    // belongs to pid, is visible and passes wanted; the assignment inside the return records it.
    // The wait takes seconds, this thread's messages are pumped between polls, and found stays
    // null when the time runs out.
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
                 w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid && IsWindowVisible(w) && wanted(w)) return (found = w) != nullptr;
            }
            return false;
        },
        milliseconds / 1000.0, [] { PumpMessages(20); });
    return found;
}

HWND FindDialogOf(DWORD pid, const std::wstring& notCaption, DWORD milliseconds) {
    // Any visible dialog of the process whose caption differs from notCaption.
    return FindDialogOf(pid, [&](HWND w) { return WindowText(w) != notCaption; }, milliseconds);
}

std::wstring AllText(HWND dialog) {
    std::wstring text;
    // Only direct children, visited in z-order; each text, even an empty one, ends with its own
    // newline, so there is one line per control.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) text += TextNow(c) + L"\n";
    return text;
}

void StreetAndTown(const std::wstring& row, std::wstring& street, std::wstring& town) {
    std::vector<std::wstring> parts;
    std::wstring rest = row;
    // Splits on comma-space: each part found is pushed and then erased with its separator, leaving
    // the last part in rest. Counting from the end means a row with extra leading parts still
    // works: "Flat 2, 1 Albert Gardens, Welford, AB1 1JL" gives town "Welford" and street "1
    // Albert Gardens".
    for (size_t at; (at = rest.find(L", ")) != std::wstring::npos; rest.erase(0, at + 2)) parts.push_back(rest.substr(0, at));
    parts.push_back(rest);
    // With fewer than three parts, street and town are left as the caller passed them.
    if (parts.size() < 3) return;
    town = parts[parts.size() - 2];
    street = parts[parts.size() - 3];
    // A street made only of digits and spaces becomes empty, since find_first_not_of then returns
    // npos and erase removes to the end.
    street.erase(0, street.find_first_not_of(L"0123456789 "));
}

void SetUserServer(const char* base) {
    HKEY key = nullptr;
    // The key is created if absent; if it cannot be opened for writing nothing is changed.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorvel", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    // The same base goes into both value names; a null base deletes both instead.
    for (const wchar_t* name : {L"LiveServer", L"SecureLiveServer"}) {
        if (base == nullptr) {
            RegDeleteValueW(key, name);
            continue;
        }
        // Widened byte by byte, which keeps ASCII text as it is.
        const std::wstring value(base, base + std::strlen(base));
        // The size in bytes includes the terminating wide null.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

void WriteInstallFile(const std::wstring& name, const std::string& text) {
    // Binary mode writes the text byte for byte without newline translation; an existing file is
    // replaced.
    std::ofstream(std::filesystem::path(InstallFolder() + L"\\" + name), std::ios::binary) << text;
}

std::string ReadInstallFile(const std::wstring& name) {
    // A missing file leaves the stream failed, rdbuf inserts nothing, and the result is empty.
    std::ifstream file(std::filesystem::path(InstallFolder() + L"\\" + name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ClipboardText() {
    std::string text;
    // Another process may hold the clipboard, so opening is retried up to 50 times, 20 ms apart,
    // about one second in all.
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
    // Only Unicode text is read; with no such format the result stays empty.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = win32::ToUtf8(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const std::wstring& text) {
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
    EmptyClipboard();
    // The clipboard owns the memory once SetClipboardData succeeds, so it is freed here only when
    // that call fails.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory) {
        std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

void ResidentProgram::SetUp() {
    // The test stops here unless PreparedInstallation reports true.
    ASSERT_TRUE(PreparedInstallation());
    // Removed before each start so no earlier test's file is present; TearDown removes it again.
    DeleteFileW((InstallFolder() + L"\\HotKey.xml").c_str());
    // Runs before the process is created, so whatever a derived test writes is there when the
    // program reads its files.
    PrepareInstallation();
    // Timing spans process creation up to the end of WaitForInputIdle, the start-up figure printed
    // below.
    const auto start = std::chrono::steady_clock::now();
    program_ = std::make_unique<RunningProgram>(L"\"" + LookupProgramPath() + L"\" NOSPLASH");
    ASSERT_TRUE(program_->Started());
    pid_ = GetProcessId(program_->Process());
    // Resident: start-up has ended and the window's message loop waits for the user.
    WaitForInputIdle(program_->Process(), 20000);
    const double startMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    main_ = WaitForWindow(KESTRO_MAIN_WINDOW_CLASS, pid_, 20000);
    ASSERT_NE(main_, nullptr);
    ASSERT_NE(WaitForControl(main_, IDC_TIPS, 20000), nullptr);
    PROCESS_MEMORY_COUNTERS memory{};
    // The working set comes in bytes and is printed in MB by dividing by 1024 twice.
    K32GetProcessMemoryInfo(program_->Process(), &memory, sizeof memory);
    std::printf("[ figure ] start-up to resident (NOSPLASH, account present): %.0f ms; working set %.1f MB\n",
                startMs, static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0));
    ASSERT_TRUE(notepad_.Ready());
}

// Notepad to the front, the keys pressed, and the time until the lookup window shows with the
// focus in its search box and its caption set (-1 when it did not within ten seconds).
double ResidentProgram::ActivateOverNotepad(const std::vector<WORD>& keys) { return ActivateOver(notepad_.Frame(), keys); }

double ResidentProgram::ActivateOver(HWND frame, const std::vector<WORD>& keys) {
    // A lookup window still shown from an earlier activation is closed first, so the wait below
    // sees it appear anew.
    if (IsWindowVisible(main_)) SendMessageW(main_, WM_CLOSE, 0, 0);
    // The timer starts only once the frame is in front; -1 if it cannot be brought there.
    if (!BringToFront(frame)) return -1;
    const auto start = std::chrono::steady_clock::now();
    PressKeys(keys);
    HWND find = GetDlgItem(main_, IDC_TXTFIND);
    // Shown, captioned for the application and with the caret in the search box.
    if (!WaitUntil([&] { return IsWindowVisible(main_) && FocusOf(main_) == find && WindowText(main_) != L"Startup"; },
                   10.0, [] { PumpMessages(1); })) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Types the search into the lookup window and presses Enter; the milliseconds until the rows are
// listed with the focus on the list (-1 when they were not within fifteen seconds).
double ResidentProgram::SearchAndWaitForRows(const std::string& search) {
    HWND list = GetDlgItem(main_, IDC_LSTITEMS);
    // Typed before the timer starts, so only the time after Enter is measured; the search is
    // widened byte by byte, which keeps ASCII as it is.
    TypeText(std::wstring(search.begin(), search.end()));
    const auto start = std::chrono::steady_clock::now();
    PressKeys({VK_RETURN});
    // Success needs both at least one row in the list box and the focus moved onto it.
    if (WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) > 0 && FocusOf(main_) == list; }, 15.0,
                  [] { Sleep(1); })) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // On a timeout it prints the search box text, the row count, the focused control's id and
    // which window is in front, to show which condition failed.
    std::printf("no rows with the focus on the list: search box \"%s\", %ld rows, focus on %d, foreground %s\n",
                ControlText(GetDlgItem(main_, IDC_TXTFIND)).c_str(), static_cast<long>(SendMessageW(list, LB_GETCOUNT, 0, 0)),
                GetDlgCtrlID(FocusOf(main_)), GetForegroundWindow() == main_ ? "the lookup window" : "another window");
    return -1;
}

}  // namespace kestro::testing
