#pragma once
// Starts the real lookup program from the test's own folder and finds its windows.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/wide.h"

namespace kestro::testing {

// The folder of the running test program, with a trailing backslash.
std::wstring TestBinFolder();
// The full path of KestroLookup?????.exe beside the tests.
std::wstring LookupProgramPath();

// The program's installation folder as ./dev prepared it (PATH under the user's SOFTWARE\Quorvel).
std::wstring InstallFolder();

// The window with the keyboard focus in the thread of the window (another process's, too).
HWND FocusOf(HWND window);

class RunningProgram {
public:
    explicit RunningProgram(const std::wstring& commandLine);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return process_ != nullptr; }
    // Waits for the process to end; its exit code, or -1 on time-out.
    long WaitForExit(DWORD milliseconds);
    HANDLE Process() const { return process_; }

private:
    HANDLE process_ = nullptr;
};

// Polls for a top-level window of the class (hidden ones included) owned by the process.
HWND WaitForWindow(const wchar_t* className, DWORD processId, DWORD milliseconds);
// Polls for a child control of the window by its identifier: a window is listed while it is still
// creating its controls.
HWND WaitForControl(HWND window, int controlId, DWORD milliseconds);

std::wstring WindowText(HWND window);
// The text of a row of a list box (another process's, too).
std::wstring ListRow(HWND list, int i);

// Runs this thread's pending window messages for the given time (0: only what is waiting).
void PumpMessages(DWORD milliseconds);

// The window manager of the test display decides when a window really becomes the foreground
// window; ask, then look again until it is or ten seconds have passed.
bool BringToFront(HWND window);

// Presses the keys in order and releases them in reverse, as one batch of input from the user.
void PressKeys(const std::vector<WORD>& keys);

// Types the text as the user's own key presses (Unicode input, one character after the other).
void TypeText(const std::wstring& text);

// One argument quoted for CreateProcess the way the C runtime splits it again.
std::wstring QuotedArgument(const std::wstring& arg);

struct ToolRun {
    DWORD status = 9999;  // 9999: it could not be started or did not end in time
    std::string out;      // standard output and error together, exactly as printed
    // What was printed, without carriage returns.
    std::string Text() const;
};

// Runs kestro-tool.exe from beside the tests with the (already quoted) arguments. This thread's
// windows keep answering while it runs; after a minute it is stopped.
ToolRun RunKestroTool(const std::wstring& arguments);
// Runs another console program (its full path) the same way.
ToolRun RunConsoleProgram(const std::wstring& program, const std::wstring& arguments);

// Wine's notepad, started for one test and ended with it.
class Notepad {
public:
    Notepad() {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring command = L"notepad.exe";
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi_)) {
            return;
        }
        WaitForInputIdle(pi_.hProcess, 10000);
        const ULONGLONG deadline = GetTickCount64() + 15000;
        while (!frame_ && GetTickCount64() < deadline) {
            PumpMessages(50);
            for (HWND w = FindWindowExW(nullptr, nullptr, L"Notepad", nullptr); w;
                 w = FindWindowExW(nullptr, w, L"Notepad", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == pi_.dwProcessId && IsWindowVisible(w)) frame_ = w;
            }
        }
        if (frame_) edit_ = FindWindowExW(frame_, nullptr, L"Edit", nullptr);
    }
    ~Notepad() {
        // Ended outright: a notepad with typed text would ask whether to save it.
        if (pi_.hProcess) {
            TerminateProcess(pi_.hProcess, 0);
            WaitForSingleObject(pi_.hProcess, 5000);
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
        }
    }
    Notepad(const Notepad&) = delete;
    Notepad& operator=(const Notepad&) = delete;

    bool Ready() const { return frame_ && edit_; }
    HWND Frame() const { return frame_; }

    std::string Text() const {
        std::vector<wchar_t> buffer(8192);
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(edit_, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                            SMTO_BLOCK, 2000, &copied);
        return win32::ToUtf8(std::wstring(buffer.data(), copied));
    }

    // Empties notepad's text, as the user would select all and delete it.
    void Clear() const {
        SendMessageTimeoutW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_BLOCK, 2000, nullptr);
    }

    // The text once it has stopped changing (input reaches notepad when it gets round to it).
    std::string SettledText() const {
        std::string last = Text();
        for (int stable = 0, i = 0; stable < 5 && i < 200; ++i) {
            PumpMessages(50);
            const std::string now = Text();
            stable = (now == last && !now.empty()) ? stable + 1 : 0;
            last = now;
        }
        return last;
    }

private:
    PROCESS_INFORMATION pi_{};
    HWND frame_ = nullptr;
    HWND edit_ = nullptr;
};

}  // namespace kestro::testing
