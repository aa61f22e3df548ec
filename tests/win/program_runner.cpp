/*
 * Supports the Windows end-to-end tests: it finds the test folder and the installed program,
 * starts and ends processes, polls for windows and controls, sends key input and runs console
 * tools with their output captured. PumpMessages is the common wait, so that windows owned by the
 * test's thread keep answering while BringToFront or RunConsoleProgram waits.
 */
#include "program_runner.h"

#include "fixtures/wait_until.h"

#include <thread>
#include <vector>

namespace kestro::testing {

std::wstring TestBinFolder() {
    std::wstring path(4096, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    // With no separator in the path, npos + 1 wraps to 0 and the result is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring LookupProgramPath() {
    // The name this build gives the program (its version digits): an older build's program may still
    // lie beside it.
    return TestBinFolder() + L"" KESTRO_PROGRAM_EXE;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The query goes to the window's own thread, not this one, so the focus is found in another
    // process too; the result is null when the query fails or that thread has no focus window.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

std::wstring InstallFolder() {
    // The program's folder as ./dev prepared it: an installation for the user, PATH in the user's
    // SOFTWARE\Quorvel (where the program keeps all its files).
    HKEY key = nullptr;
    wchar_t path[MAX_PATH] = {};
    // The size is in bytes and one character short of the zeroed buffer, so the text always ends
    // in a null; an absent key leaves the result empty.
    DWORD size = sizeof path - sizeof(wchar_t);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorvel", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueExW(key, L"PATH", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
        RegCloseKey(key);
    }
    return path;
}

RunningProgram::RunningProgram(const std::wstring& commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back(L'\0');
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        // Only the process handle is kept; when starting fails, process_ stays null and Started()
        // reports false.
        CloseHandle(pi.hThread);
        process_ = pi.hProcess;
    }
}

RunningProgram::~RunningProgram() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 0);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

long RunningProgram::WaitForExit(DWORD milliseconds) {
    if (WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
}

namespace {
struct Search {
    const wchar_t* cls;
    DWORD pid;
    HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    wchar_t cls[256];
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Returning FALSE stops EnumWindows at the first window of the process with exactly that class
    // name.
    if (pid == s->pid && GetClassNameW(window, cls, 256) && lstrcmpW(cls, s->cls) == 0) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND WaitForWindow(const wchar_t* className, DWORD processId, DWORD milliseconds) {
    Search s{className, processId, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
            return s.found != nullptr;
        },
        milliseconds / 1000.0);
    return s.found;
}

HWND WaitForControl(HWND window, int controlId, DWORD milliseconds) {
    HWND control = nullptr;
    WaitUntil([&] { return (control = GetDlgItem(window, controlId)) != nullptr; }, milliseconds / 1000.0);
    return control;
}

std::wstring ListRow(HWND list, int i) {
    const auto len = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // LB_GETTEXTLEN excludes the terminator, so one extra character is allocated and trimmed after
    // the copy.
    std::wstring row(static_cast<size_t>(len) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row.data()));
    row.resize(static_cast<size_t>(len));
    return row;
}

std::wstring WindowText(HWND window) {
    wchar_t buf[1024];
    const int n = GetWindowTextW(window, buf, 1024);
    return std::wstring(buf, static_cast<size_t>(n));
}

void PumpMessages(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        // With 0 ms, now is already at end after the first drain, so only the messages already
        // waiting run.
        if (now >= end) return;
        // The wait wakes early for any new input, so a message that arrives mid-wait is handled at
        // once rather than after the full time.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

bool BringToFront(HWND window) {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (GetTickCount64() < deadline) {
        if (GetForegroundWindow() == window) {
            PumpMessages(50);  // let the activation settle
            if (GetForegroundWindow() == window) return true;
        }
        SetForegroundWindow(window);
        PumpMessages(50);
    }
    return false;
}

void PressKeys(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD k : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = k;
        inputs.push_back(in);
    }
    // For {VK_CONTROL, 'A'} the batch is Ctrl down, A down, A up, Ctrl up, sent in one SendInput
    // call so no other input falls between.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        for (DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the character goes in wScan and wVk stays 0; each UTF-16 unit
            // gets a down and an up event.
            in.ki.wScan = c;
            in.ki.dwFlags = flags;
            inputs.push_back(in);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::wstring QuotedArgument(const std::wstring& arg) {
    std::wstring q = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
        // "a\\\"b"; backslashes anywhere else are kept as they are.
        q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        q += c;
    }
    q.append(backslashes * 2, L'\\');
    return q + L"\"";
}

std::string ToolRun::Text() const {
    std::string text;
    for (char c : out) {
        // Every carriage return is dropped, so "ok\r\n" becomes "ok\n".
        if (c != '\r') text += c;
    }
    return text;
}

ToolRun RunKestroTool(const std::wstring& arguments) {
    return RunConsoleProgram(TestBinFolder() + L"kestro-tool.exe", arguments);
}

ToolRun RunConsoleProgram(const std::wstring& program, const std::wstring& arguments) {
    ToolRun run;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    // Only the write end is inherited by the tool; the read end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = QuotedArgument(program) + L" " + arguments;
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    // This process's copy of the write end is closed at once, so that ReadFile reports the end of
    // the pipe when no process holds it any more; otherwise the reader would block and join would
    // never return.
    CloseHandle(writeEnd);
    if (started) {
        // The output is read on its own thread so that a full pipe never stalls the tool while this
        // thread pumps the messages of the windows the tool may be talking to.
        std::thread reader([&] {
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) run.out.append(buffer, got);
        });
        // A tool still running after 60 s is terminated with 9999, the same status ToolRun keeps
        // by default when starting fails.
        const ULONGLONG deadline = GetTickCount64() + 60000;
        while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT && GetTickCount64() < deadline) {
            PumpMessages(20);
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 9999);
        WaitForSingleObject(process.hProcess, INFINITE);
        // The reader writes run.out by reference, so it is joined before run is read further or
        // returned.
        reader.join();
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return run;
}

}  // namespace kestro::testing
