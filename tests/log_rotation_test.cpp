// Log rotation on real files in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/logs.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"
#include "platform/stdfs/std_file_system.h"

namespace kestro {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the system temp directory, and the destructor removes it.
class LogRotationOnDisk : public ::testing::Test {
protected:
    LogRotationOnDisk() {
        std::random_device rd;
        // The random suffix keeps runs that happen at the same time from sharing a folder.
        dir = fs::temp_directory_path() / ("kestro-logs-" + std::to_string(rd()));
        fs::create_directories(dir);
        state.InstallPath = dir.string();
    }
    ~LogRotationOnDisk() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(dir, ec);
    }
    void Put(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before rotation reads them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) {
        return files.ReadAll((dir / name).string()).value_or("<none>");
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so names are sorted before comparing.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    ProgramState state;
    StdFileSystem files;
    FakeRegistry registry;
    FakeClock clock;
    FakeSystemInfo system;
    // Members are initialised in declaration order, so every object passed to Services is
    // constructed before it.
    Services services{state, files, registry, clock, system};
};

TEST_F(LogRotationOnDisk, KeepsFiveGenerations) {
    for (int n = 1; n <= 5; ++n) Put("Error" + std::to_string(n) + ".log", "generation " + std::to_string(n));
    // Only Error1 exceeds the 100-byte limit. Rotation moves 1 to 2, 2 to 3, 3 to 4 and 4 to 5,
    // drops the old fifth, and leaves no Error1.
    Put("Error1.log", std::string(101, 'x'));
    RotateLogFiles(files, dir.string(), "Error", 100);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Error2.log", "Error3.log", "Error4.log", "Error5.log"}));
    EXPECT_EQ(Get("Error2.log"), std::string(101, 'x'));
    EXPECT_EQ(Get("Error3.log"), "generation 2");
    EXPECT_EQ(Get("Error5.log"), "generation 4");
}

TEST_F(LogRotationOnDisk, OnlyTheFirstGenerationYieldsANewOneAndASecond) {
    Put("Error1.log", std::string(kLogMaxBytes + 1, 'x'));
    // Rotation happens before the entry is written, so the entry starts a fresh Error1 and the
    // oversized file becomes Error2.
    WriteErrorLog(services, "after rotation");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Error1.log", "Error2.log"}));
    EXPECT_EQ(fs::file_size(dir / "Error2.log"), static_cast<std::uintmax_t>(kLogMaxBytes + 1));
    EXPECT_NE(Get("Error1.log").find("\tMessage:\tafter rotation\t"), std::string::npos);
}

TEST_F(LogRotationOnDisk, SharedTempLogLeftOverIsReplacedAndOtherLogsUntouched) {
    // An existing Temp.log must not block the rotation, and it is gone afterwards.
    Put("Temp.log", "");  // left by an interrupted rotation of another log; empty, yet present
    Put("debugLog1.log", std::string(150, 'd'));
    Put("debugLog2.log", "older debug");
    // Activity1 is over the limit too, but only the named base is rotated.
    Put("Activity1.log", std::string(150, 'a'));
    RotateLogFiles(files, dir.string(), "debugLog", 100);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Activity1.log", "debugLog2.log", "debugLog3.log"}));
    EXPECT_EQ(Get("debugLog2.log"), std::string(150, 'd'));
    EXPECT_EQ(Get("debugLog3.log"), "older debug");
}

TEST_F(LogRotationOnDisk, SmallOrMissingLogIsLeftAlone) {
    // Exactly 100 bytes does not exceed 100, so nothing moves; a base with no first file is a
    // no-op.
    Put("Error1.log", std::string(100, 'x'));
    RotateLogFiles(files, dir.string(), "Error", 100);
    RotateLogFiles(files, dir.string(), "Missing", 100);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Error1.log"}));
}

}  // namespace
}  // namespace kestro
