// kestro-tool.exe find on WinINet against the loopback fixture server.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fixtures/http_fixture.h"

namespace {

std::wstring ToolPath() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + L"kestro-tool.exe";
}

struct FindRun {
    DWORD status = 0xFFFFFFFF;
    std::string output;  // stdout and stderr together, carriage returns dropped
};

FindRun RunFind(const std::wstring& arguments) {
    FindRun run;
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
    std::wstring commandLine = L"\"" + ToolPath() + L"\" find " + arguments;
    const BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
            for (DWORD i = 0; i < got; ++i) {
                if (buffer[i] != '\r') run.output += buffer[i];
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

TEST(KestroToolFindOnWindows, SearchesAndListsTheRows) {
    kestro::testing::FixtureServer server([](const std::string&) {
        return kestro::testing::HttpReply(
            "<Confirm>Yes</Confirm><COID>77</COID><CreditsLeft>9</CreditsLeft><AddressData><record><id>5</id>"
            "<Line>1 Mill Lane</Line></record></AddressData>");
    });
    const std::wstring base = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/k";
    const FindRun run = RunFind(L"--server " + base + L" --coid 77 --password abc \"RG1 1AA\"");
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_NE(run.output.find("COID=77\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("CreditsLeft=9\n"), std::string::npos);
    EXPECT_NE(run.output.find("5\t1 Mill Lane\n"), std::string::npos);
    ASSERT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(server.RequestLines()[0].rfind("GET /k/AppQueryData.aspx?co=77&ps=666333&us=", 0), 0u)
        << server.RequestLines()[0];
    EXPECT_NE(server.RequestLines()[0].find("&Postcode=RG1%201AA&ap=0 HTTP/1.1"), std::string::npos);
}

TEST(KestroToolFindOnWindows, RefusedSearchExitsWithOne) {
    kestro::testing::FixtureServer server([](const std::string&) {
        return kestro::testing::HttpReply("<Confirm>No</Confirm><ErrorMessage>Account closed</ErrorMessage>");
    });
    const FindRun run = RunFind(L"--server http://127.0.0.1:" + std::to_wstring(server.Port()) +
                                L" --coid 1 --password x RG1");
    EXPECT_EQ(run.status, 1u);
    EXPECT_NE(run.output.find("Account closed"), std::string::npos) << run.output;
}

}  // namespace
