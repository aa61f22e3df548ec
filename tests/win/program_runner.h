#pragma once
// Starts the real lookup program from the test's own folder and finds its windows.
#include <windows.h>

#include <string>

namespace kestro::testing {

// The folder of the running test program, with a trailing backslash.
std::wstring TestBinFolder();
// The full path of KestroLookup?????.exe beside the tests.
std::wstring LookupProgramPath();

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

// Runs this thread's pending window messages for the given time (0: only what is waiting).
void PumpMessages(DWORD milliseconds);

// The window manager of the test display decides when a window really becomes the foreground
// window; ask, then look again until it is or ten seconds have passed.
bool BringToFront(HWND window);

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

}  // namespace kestro::testing
