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

std::wstring WindowText(HWND window);

}  // namespace kestro::testing
