// The Windows build of kestro-tool: arguments and file names beyond ASCII, rows of a saved reply,
// commands with no lookup program to take them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "program_runner.h"

namespace {


// The three usage lines that end in "\n" must end right after the arguments shown; the find line
// is matched only as a prefix.
TEST(KestroToolOnWindows, HelpListsTheWindowsCommandsToo) {
    const kestro::testing::ToolRun run = kestro::testing::RunKestroTool(L"--help");
    EXPECT_EQ(run.status, 0u);
    for (const char* usage : {"kestro-tool find [--server BASE]", "kestro-tool send [--delay-ms N] SEQUENCE\n",
                              "kestro-tool window-info [--delay-ms N]\n",
                              "kestro-tool command [--dde] [--wait SECONDS] TEXT\n"}) {
        EXPECT_NE(run.Text().find(usage), std::string::npos) << usage << "\n" << run.Text();
    }
}

TEST(KestroToolOnWindows, ScramblesNonAsciiArguments) {
    // The wide command line carries two characters beyond ASCII, and the expected hex output
    // depends on their codes, so a lossy argument conversion would change it.
    const kestro::testing::ToolRun scrambled = kestro::testing::RunKestroTool(L"scramble \u00A3\u00E9");  // "£é": codes 0xE9 + 0, 0xA3 + 1
    EXPECT_EQ(scrambled.status, 0u);
    EXPECT_EQ(scrambled.Text(), "EA94\n");
}

TEST(KestroToolOnWindows, ListsRowsOfAReplyWithANonAsciiFileName) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The é in the file name means the tool can open this file only through its full Unicode name.
    const std::wstring path = std::wstring(temp) + L"r\u00E9ponse-kestro.xml";
    // The output is expected to trim the spaces around "1 High St" and to turn the Windows-1252
    // byte 0xE9 into UTF-8 C3 A9.
    const std::string reply =
        "<Confirm>Yes</Confirm><AddressData><record><id>11</id><Line> 1 High St </Line></record>"
        "<record><id>12</id><Line>Caf\xE9 Row</Line></record></AddressData>";  // Windows-1252 bytes
    // CREATE_ALWAYS overwrites any file an earlier run left at this path.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, reply.data(), static_cast<DWORD>(reply.size()), &written, nullptr);
    CloseHandle(file);

    const kestro::testing::ToolRun run = kestro::testing::RunKestroTool(L"rows \"" + path + L"\"");
    // The file is deleted right after the first run, so the second run on the same path finds
    // nothing and must exit with 2.
    DeleteFileW(path.c_str());
    EXPECT_EQ(run.status, 0u);
    // Each record becomes one line: its id, a tab, then its Line text.
    EXPECT_EQ(run.Text(), "11\t1 High St\n12\tCaf\xC3\xA9 Row\n");

    const kestro::testing::ToolRun missing = kestro::testing::RunKestroTool(L"rows \"" + path + L"\"");
    EXPECT_EQ(missing.status, 2u);
}

// No lookup program runs while these tests do (each program test ends its copy).
TEST(KestroToolOnWindows, CommandSaysWhyNothingTookIt) {
    HKEY key = nullptr;
    // The Mail value names a mailslot that no process holds, so a plain command is expected to
    // report that nothing has the slot open.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\KestroLookup\\Installed", 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring stale = L"\\\\.\\mailslot\\rurezuze\\slot77";
    RegSetValueExW(key, L"Mail", 0, REG_SZ, reinterpret_cast<const BYTE*>(stale.c_str()),
                   static_cast<DWORD>((stale.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    const struct {
        const char* name;
        const wchar_t* arguments;
        DWORD status;
        const char* message;
    } cases[] = {
        {"a published slot nobody holds", L"command /play", 1, "no program has it open; is the lookup program running?"},
        {"no DDE server", L"command --dde /play", 1, "no DDE server answers KestroLookup|Command"},
        {"a time-out that is no number", L"command --wait soon /play", 2, "--wait needs a whole number of seconds"},
        {"no text", L"command --wait 5", 2, "TEXT is missing"},
        {"an unknown option", L"command --slot 2 /play", 2, "unknown option '--slot'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kestro::testing::ToolRun run = kestro::testing::RunKestroTool(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.Text().find(c.message), std::string::npos) << run.Text();
    }
}

}  // namespace
