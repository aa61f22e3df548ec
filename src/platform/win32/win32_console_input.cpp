#include "platform/win32/win32_console_input.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <vector>

#include "platform/win32/wide.h"

namespace kestro::win32 {

namespace {

HWND Handle(WindowId window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }

std::string ErrorText(const char* what, DWORD error) { return std::string(what) + " (error " + std::to_string(error) + ")"; }

// The processes that may be attached to the console whose window this is, the likeliest first.
// The classic host reports the console's first client (the command interpreter) as the owner of
// its window. Wine's host owns the window itself and is started by that client, so the owner's
// parent comes next; then the owner's children, for a host that starts its client.
std::vector<DWORD> CandidateProcesses(HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == 0) return {};
    std::vector<DWORD> parents, children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
            if (entry.th32ProcessID == owner && entry.th32ParentProcessID != 0) parents.push_back(entry.th32ParentProcessID);
            if (entry.th32ParentProcessID == owner) children.push_back(entry.th32ProcessID);
        }
        CloseHandle(snapshot);
    }
    std::vector<DWORD> candidates{owner};
    candidates.insert(candidates.end(), parents.begin(), parents.end());
    candidates.insert(candidates.end(), children.begin(), children.end());
    return candidates;
}

// One key down and one key up per character, carrying the character itself: the program reading
// the console takes the character, whatever key the layout has for it (none, for some). A line end
// (CR LF, LF or a lone CR) is one Enter.
std::vector<INPUT_RECORD> KeyPresses(const std::wstring& text) {
    std::vector<INPUT_RECORD> records;
    records.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\n' && i > 0 && text[i - 1] == L'\r') continue;
        if (c == L'\n') c = L'\r';
        const SHORT key = VkKeyScanW(c);
        const WORD vk = key == -1 ? 0 : LOBYTE(key);
        const DWORD state = (key != -1 && (HIBYTE(key) & 1)) ? SHIFT_PRESSED : 0;
        for (BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD r{};
            r.EventType = KEY_EVENT;
            r.Event.KeyEvent.bKeyDown = down;
            r.Event.KeyEvent.wRepeatCount = 1;
            r.Event.KeyEvent.wVirtualKeyCode = vk;
            r.Event.KeyEvent.wVirtualScanCode = vk ? static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) : 0;
            r.Event.KeyEvent.uChar.UnicodeChar = c;
            r.Event.KeyEvent.dwControlKeyState = state;
            records.push_back(r);
        }
    }
    return records;
}

// Writes the key presses into the input buffer of the console this process is attached to.
ConsoleTyping WriteKeyPresses(const std::vector<INPUT_RECORD>& records) {
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        return {ConsoleTyping::Outcome::Failed, ErrorText("the console's input could not be opened", GetLastError())};
    }
    std::size_t done = 0;
    DWORD error = 0;
    while (done < records.size()) {
        DWORD written = 0;
        if (!WriteConsoleInputW(input, records.data() + done, static_cast<DWORD>(records.size() - done), &written) ||
            written == 0) {
            error = GetLastError();
            break;
        }
        done += written;
    }
    CloseHandle(input);
    if (done == records.size()) return {ConsoleTyping::Outcome::Typed, {}};
    return {ConsoleTyping::Outcome::Failed, "the console's input took " + std::to_string(done) + " of " +
                                                std::to_string(records.size()) + " key events" +
                                                (error ? " (error " + std::to_string(error) + ")" : "")};
}

// While this process is attached to the user's console, a Ctrl+C or Ctrl+Break pressed there would
// reach it too, and the default answer ends the process.
BOOL WINAPI IgnoreBreaks(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

bool HasOwnConsole() {
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    if (input == INVALID_HANDLE_VALUE) return false;
    CloseHandle(input);
    return true;
}

}  // namespace

ConsoleTyping Win32ConsoleInput::TypeInto(WindowId id, const std::string& text) {
    const HWND window = Handle(id);
    if (window == nullptr || !IsWindow(window)) return {ConsoleTyping::Outcome::NoConsole, "no window"};
    const std::vector<INPUT_RECORD> records = KeyPresses(ToWide(text));
    if (records.empty()) return {ConsoleTyping::Outcome::Typed, {}};
    if (GetConsoleWindow() == window) return WriteKeyPresses(records);
    // A process is attached to one console at most: one with a console of its own (kestro-tool
    // started from a command prompt) can't reach another.
    if (HasOwnConsole()) return {ConsoleTyping::Outcome::NoConsole, "this program has a console of its own"};

    SetConsoleCtrlHandler(IgnoreBreaks, TRUE);
    ConsoleTyping result{ConsoleTyping::Outcome::NoConsole, "no process of the window's console could be reached"};
    for (DWORD process : CandidateProcesses(window)) {
        if (process == GetCurrentProcessId() || !AttachConsole(process)) continue;
        // The console reached must be the one whose window is in front. A terminal program's own
        // processes have no console, and the consoles it runs have a hidden window of their own:
        // never the terminal's window, so a tab out of sight is never typed into.
        const bool same = GetConsoleWindow() == window;
        if (same) result = WriteKeyPresses(records);
        FreeConsole();
        if (same) break;
    }
    SetConsoleCtrlHandler(IgnoreBreaks, FALSE);
    return result;
}

bool Win32ConsoleInput::IsClassicConsoleWindow(WindowId id) {
    wchar_t name[64] = {};
    if (GetClassNameW(Handle(id), name, 64) == 0) return false;
    // The class of the system's console host (conhost). Windows Terminal's window
    // (CASCADIA_HOSTING_WINDOW_CLASS) and Wine's console (WineConsoleClass) have no Edit, Paste in
    // their system menu.
    return lstrcmpW(name, L"ConsoleWindowClass") == 0;
}

}  // namespace kestro::win32
