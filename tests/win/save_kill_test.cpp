// The program's own files survive a process ended in the middle of their saves, with the Win32 file
// system: saver.exe (tests/tools/saver.cpp) saves License.xml, UserDefinitions.xml, HotKey.xml and the
// lookup lists again and again and is ended by TerminateProcess at random moments; after each end every
// file is whole, old or new, and nothing is left that the next save trips over.
// Set KESTRO_KILL_SEED to repeat a run.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

#include "fixtures/save_kill_check.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_system_info.h"
#include "program_runner.h"

namespace kestro {
namespace {

using testing::CheckAfterKill;
using testing::KillTally;
using testing::QuotedArgument;
using testing::SavedFileNames;
using testing::TestBinFolder;

// Entry names of one folder without the dot entries; a missing folder gives an empty set.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW(win32::ToWide(folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string n = win32::ToUtf8(fd.cFileName);
        if (n != "." && n != "..") names.insert(n);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    // A file that cannot be read maps to "<unreadable>", which differs from any saved content.
    for (const auto& n : Names(folder)) files[n] = Win32FileSystem().ReadAll(folder + "\\" + n).value_or("<unreadable>");
    return files;
}

// Starts saver.exe with the arguments; its process handle (null when it could not start).
HANDLE StartSaver(const std::string& folder, const char* mode, const std::string& ready = "") {
    // saver.exe from the test binaries, then the quoted folder, the mode word, and the quoted
    // ready path when one is given.
    std::wstring command = QuotedArgument(TestBinFolder() + L"saver.exe") + L" " +
                           QuotedArgument(win32::ToWide(folder)) + L" " + win32::ToWide(mode);
    if (!ready.empty()) command += L" " + QuotedArgument(win32::ToWide(ready));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Started without a console window; the thread handle is closed at once and the caller owns
    // the process handle.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

bool SaveOnce(const std::string& folder, const char* content) {
    const HANDLE p = StartSaver(folder, content);
    if (!p) return false;
    // 9999 stays if the exit code cannot be read; a save counts only when the saver ends within 30
    // s with code 0.
    DWORD code = 9999;
    const bool ended = WaitForSingleObject(p, 30000) == WAIT_OBJECT_0 && GetExitCodeProcess(p, &code);
    CloseHandle(p);
    return ended && code == 0;
}

class SaveKillFolder : public ::testing::Test {
protected:
    // A folder unique to this run from the process id and tick count, with the old and new
    // reference folders and the one the kills happen in.
    SaveKillFolder() {
        root = Win32SystemInfo().TempFolder() + "\\kestro-savekill-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(GetTickCount64());
        CreateDirectoryW(win32::ToWide(root).c_str(), nullptr);
        for (const char* d : {"\\old", "\\new", "\\saved"}) CreateDirectoryW(win32::ToWide(root + d).c_str(), nullptr);
    }
    // Files of each subfolder are deleted before the subfolder, then any files left in the root
    // such as the ready file, then the root.
    ~SaveKillFolder() override {
        for (const char* d : {"\\old", "\\new", "\\saved"}) {
            for (const auto& n : Names(root + d)) DeleteFileW(win32::ToWide(root + d + "\\" + n).c_str());
            RemoveDirectoryW(win32::ToWide(root + d).c_str());
        }
        for (const auto& n : Names(root)) DeleteFileW(win32::ToWide(root + "\\" + n).c_str());
        RemoveDirectoryW(win32::ToWide(root).c_str());
    }
    std::string root;
};

TEST_F(SaveKillFolder, EveryFileIsWholeOldOrNewAfterTerminateProcessAndTheNextSaveLeavesNothingBehind) {
    const std::string oldDir = root + "\\old", newDir = root + "\\new", dir = root + "\\saved",
                      ready = root + "\\ready";
    // Whole saves of the old and the new content serve as the references, and each must produce
    // exactly the expected file names.
    ASSERT_TRUE(SaveOnce(oldDir, "old"));
    ASSERT_TRUE(SaveOnce(newDir, "new"));
    const auto oldFiles = Contents(oldDir), newFiles = Contents(newDir);
    const auto& expected = SavedFileNames();
    ASSERT_EQ(Names(newDir), expected);
    ASSERT_EQ(Names(oldDir), expected);

    const char* seedText = std::getenv("KESTRO_KILL_SEED");
    // A given seed is parsed as decimal, otherwise the tick count seeds the generator; the trace
    // below names the seed in every failure message.
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<unsigned>(GetTickCount64());
    std::mt19937 random(seed);
    // From the moment the saver begins: a round of saves takes a few milliseconds under Wine.
    std::uniform_int_distribution<int> delayMs(0, 25);
    SCOPED_TRACE("KESTRO_KILL_SEED=" + std::to_string(seed));

    // The working folder starts from a whole old save, so the first kill has a known state to fall
    // back to.
    ASSERT_TRUE(SaveOnce(dir, "old"));
    constexpr int kKills = 100;
    KillTally tally;
    const ULONGLONG start = GetTickCount64();
    for (int kill = 1; kill <= kKills; ++kill) {
        // The ready file is removed before each start and the loop waits up to 10 s for it to
        // appear again, so the random delay counts from that moment.
        DeleteFileW(win32::ToWide(ready).c_str());
        const HANDLE p = StartSaver(dir, "loop", ready);
        ASSERT_NE(p, nullptr);
        for (const ULONGLONG until = GetTickCount64() + 10000;
             GetFileAttributesW(win32::ToWide(ready).c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < until;)
            Sleep(1);
        Sleep(static_cast<DWORD>(delayMs(random)));
        // Exit code 77 marks the kill; any other code means the saver ended by itself first.
        TerminateProcess(p, 77);
        ASSERT_EQ(WaitForSingleObject(p, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(p, &code);
        CloseHandle(p);
        ASSERT_EQ(code, 77u) << "the saver ended by itself at kill " << kill;

        // CheckAfterKill receives the folder's names, a reader for each file and both reference
        // sets, and adds to the tally.
        ASSERT_NO_FATAL_FAILURE(CheckAfterKill(
            kill, Names(dir),
            [&](const std::string& name) {
                return Win32FileSystem().ReadAll(dir + "\\" + name).value_or("<unreadable>");
            },
            oldFiles, newFiles, tally));
        // Every 25 kills a whole save runs over what the kills left: new after kills 25 and 75,
        // old after 50 and 100, and the folder must then equal that reference exactly.
        if (kill % 25 == 0) {
            const char* content = (kill / 25) % 2 ? "new" : "old";
            ASSERT_TRUE(SaveOnce(dir, content)) << "the save after kill " << kill << " failed";
            ASSERT_EQ(Contents(dir), content[0] == 'n' ? newFiles : oldFiles) << "after kill " << kill;
        }
    }
    // At least one kill must have left old and new files side by side in the folder.
    EXPECT_GT(tally.mixed, 0) << "no kill landed between two saves of one round";
    std::printf("%d kills in %.1f s (seed %u): %d temporary files found, %d folders of old and new files mixed\n",
                kKills, (GetTickCount64() - start) / 1000.0, seed, tally.withLeftover, tally.mixed);
}

}  // namespace
}  // namespace kestro
