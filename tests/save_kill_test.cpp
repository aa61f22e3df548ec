// The program's own files survive a kill in the middle of their saves: a program that saves
// License.xml, UserDefinitions.xml, HotKey.xml and the lookup lists again and again through the real
// file system (tests/tools/saver.cpp) is killed at random moments; after every kill each file is whole,
// its old content or its new one, and nothing is left in the folder that the next save trips over.
// Set KESTRO_KILL_SEED to repeat a run of kills.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "fixtures/lookup_server_process.h"
#include "fixtures/save_kill_check.h"
#include "fixtures/wait_until.h"

namespace kestro {
namespace {

using testing::CheckAfterKill;
using testing::KillTally;
using testing::SavedFileNames;
using testing::TempFolder;
using testing::WaitUntil;

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        closedir(d);
    }
    return names;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& n : Names(folder)) files[n] = Read(folder + "/" + n);
    return files;
}

pid_t StartSaver(const std::string& folder, const char* mode, const std::string& ready = "") {
    std::string path = KESTRO_SAVER_PATH, dir = folder, how = mode, readyFile = ready;
    char* argv[] = {path.data(), dir.data(), how.data(), ready.empty() ? nullptr : readyFile.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
}

// Saves every file once with the content ("old" or "new"); true when the saver says all were saved.
bool SaveOnce(const std::string& folder, const char* content) {
    const pid_t pid = StartSaver(folder, content);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SaveKill, EveryFileIsWholeOldOrNewAfterAKillAndTheNextSaveLeavesNothingBehind) {
    TempFolder folder;
    const std::string oldDir = folder.File("old"), newDir = folder.File("new"), dir = folder.File("saved"),
                      ready = folder.File("ready");
    for (const auto& d : {oldDir, newDir, dir}) ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
    ASSERT_TRUE(SaveOnce(oldDir, "old"));
    ASSERT_TRUE(SaveOnce(newDir, "new"));
    const auto oldFiles = Contents(oldDir), newFiles = Contents(newDir);
    const auto& expected = SavedFileNames();
    ASSERT_EQ(Names(newDir), expected);
    ASSERT_EQ(Names(oldDir), expected);
    for (const auto& name : expected) ASSERT_NE(oldFiles.at(name), newFiles.at(name)) << name;

    const char* seedText = std::getenv("KESTRO_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<unsigned>(std::random_device{}());
    std::mt19937 random(seed);
    SCOPED_TRACE("KESTRO_KILL_SEED=" + std::to_string(seed));
    RecordProperty("seed", std::to_string(seed));

    const auto roundStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveOnce(dir, "old"));
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - roundStart);
    // A kill comes a random time after the saver says its loop has begun, never counted from its start: a
    // sanitized saver on a busy machine may take longer than a whole window to get going, and kills that
    // all land before its first save prove nothing. The window is as long as one save of every file here
    // (measured just above, process start included), so that kills fall all over a round however slow
    // the machine is.
    std::uniform_int_distribution<long long> delayMicroseconds(0, std::max<long long>(5000, round.count()));
    constexpr int kKills = 1000;
    KillTally tally;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 1; kill <= kKills; ++kill) {
        ::unlink(ready.c_str());
        const pid_t pid = StartSaver(dir, "loop", ready);
        ASSERT_GT(pid, 0);
        struct stat readyStat;
        ASSERT_TRUE(WaitUntil([&] { return ::stat(ready.c_str(), &readyStat) == 0; }, 30.0,
                              [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); }))
            << "the saver never began its loop at kill " << kill;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself (status " << status << ") at kill " << kill;

        ASSERT_NO_FATAL_FAILURE(CheckAfterKill(
            kill, Names(dir), [&](const std::string& name) { return Read(dir + "/" + name); }, oldFiles, newFiles,
            tally));

        // Now and then a save that runs to its end: it succeeds and leaves exactly the files.
        if (kill % 100 == 0) {
            const char* content = (kill / 100) % 2 ? "new" : "old";
            ASSERT_TRUE(SaveOnce(dir, content)) << "the save after kill " << kill << " failed";
            ASSERT_EQ(Contents(dir), content[0] == 'n' ? newFiles : oldFiles) << "after kill " << kill;
        }
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Kills that never landed inside a save would prove nothing.
    EXPECT_GT(tally.withLeftover, 0);
    EXPECT_GT(tally.mixed, 0);
    std::printf("%d kills in %.1f s (seed %u): %d temporary files found, %d folders of old and new files mixed\n",
                kKills, seconds, seed, tally.withLeftover, tally.mixed);
}

}  // namespace
}  // namespace kestro
