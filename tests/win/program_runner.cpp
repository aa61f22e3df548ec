#include "program_runner.h"

#include <vector>

namespace kestro::testing {

std::wstring TestBinFolder() {
    std::wstring path(4096, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring LookupProgramPath() {
    const std::wstring folder = TestBinFolder();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"KestroLookup*.exe").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return {};
    FindClose(find);
    return folder + data.cFileName;
}

RunningProgram::RunningProgram(const std::wstring& commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back(L'\0');
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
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
    if (pid == s->pid && GetClassNameW(window, cls, 256) && lstrcmpW(cls, s->cls) == 0) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND WaitForWindow(const wchar_t* className, DWORD processId, DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    do {
        Search s{className, processId, nullptr};
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
        if (s.found) return s.found;
        Sleep(50);
    } while (GetTickCount64() < deadline);
    return nullptr;
}

std::wstring WindowText(HWND window) {
    wchar_t buf[1024];
    const int n = GetWindowTextW(window, buf, 1024);
    return std::wstring(buf, static_cast<size_t>(n));
}

}  // namespace kestro::testing
