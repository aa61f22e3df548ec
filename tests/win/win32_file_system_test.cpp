/*
 * Tests Win32FileSystem on real files in a new folder for each test: atomic replacement, renaming,
 * appending, sizes and removal, and the error-log rotation run through it. The fixture makes the
 * folder, gives paths inside it through P, lists what it holds with Names so a test can see that
 * no temporary file was left behind, and deletes the files and then the folder afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/logs.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_system_info.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system_info.h"

namespace kestro {
namespace {

// A fresh folder in the user's temporary folder, removed with what it holds afterwards.
class Win32Files : public ::testing::Test {
protected:
    // Process id plus tick count keeps the folders of different tests and runs apart.
    Win32Files() {
        dir = Win32SystemInfo().TempFolder() + "\\kestro-files-" + std::to_string(GetCurrentProcessId()) +
              "-" + std::to_string(GetTickCount64());
        CreateDirectoryW(win32::ToWide(dir).c_str(), nullptr);
    }
    // Only plain files are deleted, so RemoveDirectoryW succeeds only if no subfolder was made.
    ~Win32Files() override {
        for (const auto& name : Names()) DeleteFileW(win32::ToWide(dir + "\\" + name).c_str());
        RemoveDirectoryW(win32::ToWide(dir).c_str());
    }
    std::string P(const std::string& name) const { return dir + "\\" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW fd;
        const HANDLE h = FindFirstFileW(win32::ToWide(dir + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string n = win32::ToUtf8(fd.cFileName);
            if (n != "." && n != "..") names.push_back(n);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
        return names;
    }

    std::string dir;
    Win32FileSystem files;
};

TEST_F(Win32Files, WriteAtomicallyReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    // The same path is written twice, the second time with shorter text, so the read shows the old
    // tail was not kept.
    const std::string path =
        P("Caf\xC3\xA9 \xE2\x82\xAC.xml");  // a non-ASCII name goes through the W functions
    ASSERT_TRUE(files.WriteAtomically(path, "first version, the longer one"));
    EXPECT_EQ(files.ReadAll(path).value_or("<none>"), "first version, the longer one");
    ASSERT_TRUE(files.WriteAtomically(path, "second"));
    EXPECT_EQ(files.ReadAll(path).value_or("<none>"), "second");
    EXPECT_EQ(files.Size(path), 6);
    // Exactly one name is in the folder, so any temporary file used for the replacement is gone.
    EXPECT_EQ(Names(), std::vector<std::string>{"Caf\xC3\xA9 \xE2\x82\xAC.xml"});
}

TEST_F(Win32Files, FailedReplaceKeepsTheOldFile) {
    const std::string path = P("License.xml");
    ASSERT_TRUE(files.WriteAtomically(path, "old"));
    // Another program holds the file open without letting it be replaced.
    const HANDLE holder = CreateFileW(win32::ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // The failed write must leave the old contents, and the Names check below shows no leftover
    // temporary file either.
    EXPECT_FALSE(files.WriteAtomically(path, "new"));
    CloseHandle(holder);
    EXPECT_EQ(files.ReadAll(path).value_or("<none>"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"License.xml"});

    // A path whose folder does not exist fails too.
    EXPECT_FALSE(files.WriteAtomically(P("no such folder\\x.xml"), "x"));
}

TEST_F(Win32Files, RenameFailsWhenTheTargetExists) {
    ASSERT_TRUE(files.Append(P("a.log"), "a"));
    ASSERT_TRUE(files.Append(P("b.log"), "b"));
    // Rename does not overwrite: both files keep their contents.
    EXPECT_FALSE(files.Rename(P("a.log"), P("b.log")));
    EXPECT_EQ(files.ReadAll(P("a.log")).value_or(""), "a");
    EXPECT_EQ(files.ReadAll(P("b.log")).value_or(""), "b");
    EXPECT_TRUE(files.Rename(P("a.log"), P("c.log")));
    EXPECT_FALSE(files.Exists(P("a.log")));
    EXPECT_EQ(files.ReadAll(P("c.log")).value_or(""), "a");
}

TEST_F(Win32Files, AppendSizeAndRemove) {
    // A missing file has size -1 and ReadAll gives an empty optional.
    EXPECT_EQ(files.Size(P("x.log")), -1);
    EXPECT_FALSE(files.ReadAll(P("x.log")));
    EXPECT_TRUE(files.Append(P("x.log"), "one\r\n"));
    EXPECT_TRUE(files.Append(P("x.log"), "two\r\n"));
    EXPECT_EQ(files.ReadAll(P("x.log")).value_or(""), "one\r\ntwo\r\n");
    // 10 bytes: two lines of 3 letters plus CR LF each.
    EXPECT_EQ(files.Size(P("x.log")), 10);
    // A folder also reports -1, just as a missing file does.
    EXPECT_EQ(files.Size(dir), -1);  // a folder is no file
    EXPECT_TRUE(files.Remove(P("x.log")));
    EXPECT_FALSE(files.Exists(P("x.log")));
    // Removing a file that is already gone returns false.
    EXPECT_FALSE(files.Remove(P("x.log")));
}

TEST_F(Win32Files, ErrorLogRotatesOnRealFiles) {
    ProgramState state;
    state.InstallPath = dir;
    Win32Registry registry;  // not touched by the logs
    FakeClock clock;
    FakeSystemInfo system;
    Services services{state, files, registry, clock, system};
    // Error1.log one byte over kLogMaxBytes forces a rotation on the next write, and Error5.log
    // fills the last numbered slot.
    ASSERT_TRUE(files.Append(P("Error1.log"), std::string(kLogMaxBytes + 1, 'x')));
    ASSERT_TRUE(files.Append(P("Error5.log"), "oldest"));
    WriteErrorLog(services, "after rotation");
    // After the write, the oversized log has moved to Error2.log, Error5.log is gone, no Temp.log
    // remains, and the new entry sits in a fresh Error1.log.
    EXPECT_EQ(files.Size(P("Error2.log")), kLogMaxBytes + 1);
    EXPECT_FALSE(files.Exists(P("Error5.log")));
    EXPECT_FALSE(files.Exists(P("Temp.log")));
    EXPECT_NE(files.ReadAll(P("Error1.log")).value_or("").find("\tMessage:\tafter rotation\t"),
              std::string::npos);
}

}  // namespace
}  // namespace kestro
