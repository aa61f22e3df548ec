// The Windows build of kestro-tool: arguments and file names beyond ASCII, rows of a saved reply.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "program_runner.h"

namespace {


TEST(KestroToolOnWindows, HelpListsTheWindowsCommandsToo) {
    const kestro::testing::ToolRun run = kestro::testing::RunKestroTool(L"--help");
    EXPECT_EQ(run.status, 0u);
    for (const char* usage : {"kestro-tool find [--server BASE]", "kestro-tool send [--delay-ms N] SEQUENCE\n",
                              "kestro-tool window-info [--delay-ms N]\n"}) {
        EXPECT_NE(run.Text().find(usage), std::string::npos) << usage << "\n" << run.Text();
    }
}

TEST(KestroToolOnWindows, ScramblesNonAsciiArguments) {
    const kestro::testing::ToolRun scrambled = kestro::testing::RunKestroTool(L"scramble \u00A3\u00E9");  // "£é": codes 0xE9 + 0, 0xA3 + 1
    EXPECT_EQ(scrambled.status, 0u);
    EXPECT_EQ(scrambled.Text(), "EA94\n");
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

    const kestro::testing::ToolRun run = kestro::testing::RunKestroTool(L"rows \"" + path + L"\"");
    DeleteFileW(path.c_str());
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.Text(), "11\t1 High St\n12\tCaf\xC3\xA9 Row\n");

    const kestro::testing::ToolRun missing = kestro::testing::RunKestroTool(L"rows \"" + path + L"\"");
    EXPECT_EQ(missing.status, 2u);
}

}  // namespace
