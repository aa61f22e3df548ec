#include "platform/win32/shell_utils.h"

#include <shellapi.h>

#include <cmath>

#include "common/text_case.h"
#include "platform/win32/open_in_notepad.h"
#include "platform/win32/top_message.h"
#include "platform/win32/wide.h"

namespace kestro {

namespace {

bool EndsWithLogIgnoringCase(const std::string& path) {
    return path.size() >= 4 && EqualsAsciiNoCase(std::string_view(path).substr(path.size() - 4), ".LOG");
}

// Starts the program; the process handle is returned open, the thread handle closed.
HANDLE Start(const std::string& commandLine, int windowStyle) {
    std::wstring cmd = win32::ToWide(commandLine);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(windowStyle);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        return nullptr;
    }
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

}  // namespace

bool IsKeyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

void PauseSeconds(double seconds) {
    if (!(seconds > 0)) return;
    const double ms = std::round(seconds * 1000.0);
    Sleep(ms >= 4294967294.0 ? 4294967294u : static_cast<DWORD>(ms));
}

bool RunAndWait(const std::string& commandLine, int windowStyle, unsigned long* exitCode) {
    const HANDLE process = Start(commandLine, windowStyle);
    if (!process) return false;
    // Messages sent to this thread's windows are still handled while waiting: a started program
    // that broadcasts (a DDE start-up, a settings change) would otherwise hang on this program,
    // and this program on it. Posted messages stay queued for the message loop.
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    if (exitCode) *exitCode = code;
    return true;
}

void OpenFileForUser(const std::string& programTitle, HWND ownerWindow, const std::string& path, bool useNotepad,
                     const std::string& parameters) {
    if (useNotepad) {
        win32::OpenInNotepad(path);
        return;
    }
    const size_t slash = path.rfind('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::wstring wname = win32::ToWide(name), wparams = win32::ToWide(parameters),
                       wfolder = win32::ToWide(folder);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(ownerWindow, L"open", wname.c_str(), wparams.empty() ? nullptr : wparams.c_str(),
                      wfolder.empty() ? nullptr : wfolder.c_str(), SW_SHOWNORMAL));
    // Every failure code of ShellExecute is 32 or less (32 itself is SE_ERR_DLLNOTFOUND).
    if (result > 32) return;
    ShowTopMessage(programTitle, "Unable to open file '" + path + "'", 0, "");
    if (EndsWithLogIgnoringCase(path)) {
        ShowTopMessage(
            programTitle,
            "Please find '" + path +
                "' using windows explorer, then right click and select 'Open with'\r\n"
                "Then select Notepad from the list of applications.   Once this has been done this "
                "function will work.",
            MB_ICONINFORMATION, "");
    }
}

}  // namespace kestro
