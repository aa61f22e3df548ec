// The Windows build of kestro-tool: arguments and file names beyond ASCII, rows of a saved reply.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::wstring BinDir() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1);
}

struct ToolRun {
    DWORD status = 0xFFFFFFFF;
    std::string out;  // carriage returns dropped
};

// Runs kestro-tool.exe with the given command-line arguments and collects what it prints.
ToolRun RunTool(const std::wstring& arguments) {
    ToolRun run;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + BinDir() + L"kestro-tool.exe\" " + arguments;
    const BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
            for (DWORD i = 0; i < got; ++i) {
                if (buffer[i] != '\r') run.out += buffer[i];
            }
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return run;
}

TEST(KestroToolOnWindows, ScramblesNonAsciiArguments) {
    const ToolRun scrambled = RunTool(L"scramble \u00A3\u00E9");  // "£é": codes 0xE9 + 0, 0xA3 + 1
    EXPECT_EQ(scrambled.status, 0u);
    EXPECT_EQ(scrambled.out, "EA94\n");
}

TEST(KestroToolOnWindows, ListsRowsOfAReplyWithANonAsciiFileName) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"r\u00E9ponse-kestro.xml";
    const std::string reply =
        "<Confirm>Yes</Confirm><AddressData><record><id>11</id><Line> 1 High St </Line></record>"
        "<record><id>12</id><Line>Caf\xE9 Row</Line></record></AddressData>";  // Windows-1252 bytes
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, reply.data(), static_cast<DWORD>(reply.size()), &written, nullptr);
    CloseHandle(file);

    const ToolRun run = RunTool(L"rows \"" + path + L"\"");
    DeleteFileW(path.c_str());
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.out, "11\t1 High St\n12\tCaf\xC3\xA9 Row\n");

    const ToolRun missing = RunTool(L"rows \"" + path + L"\"");
    EXPECT_EQ(missing.status, 2u);
}

}  // namespace
