#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "common/settings.h"
#include "shell/startup.h"

namespace kestro {
namespace {

TEST(Startup, InstallPathComesFromTheMachineKeyElseTheExecutablesFolder) {
    FakeRegistry reg;
    auto missing = ReadInstallPath(reg, "C:\\Apps\\Kestro");
    EXPECT_EQ(missing.path, "C:\\Apps\\Kestro");
    EXPECT_FALSE(missing.fromRegistry);

    reg.WriteString(RegRoot::LocalMachine, kQuorvelKey, "PATH", "D:\\Kestro", false);
    auto found = ReadInstallPath(reg, "C:\\Apps\\Kestro");
    EXPECT_EQ(found.path, "D:\\Kestro");
    EXPECT_TRUE(found.fromRegistry);
}

TEST(Startup, MarkerFilesCountOnlyWithAtLeastOneByte) {
    struct Case { const char* name; const char* file; const char* content; bool ProgramState::*flag; };
    const Case cases[] = {
        {"debug log on", "C:\\K\\debugLog.flg", "x", &ProgramState::DebugLogOn},
        {"empty debug marker is absent", "C:\\K\\debugLog.flg", "", nullptr},
        {"stop-watch on", "C:\\K\\StopwatchON.flg", "1", &ProgramState::StopwatchOn},
        {"development machine", "c:\\ThisIsAdevMachine.flg", "1", &ProgramState::DevMachineFlag},
        {"local full data", "C:\\K\\PAF_FULL.dat", "data", &ProgramState::LocalFullData},
        {"local thoroughfare data", "C:\\K\\PAF_THOURGHFARE.dat", "data", &ProgramState::LocalThoroughfareData},
    };
    bool ProgramState::*all[] = {&ProgramState::DebugLogOn, &ProgramState::StopwatchOn, &ProgramState::DevMachineFlag,
                                 &ProgramState::LocalFullData, &ProgramState::LocalThoroughfareData};
    for (const auto& c : cases) {
        FakeFileSystem files;
        files.Put(c.file, c.content);
        ProgramState state;
        state.InstallPath = "C:\\K";
        ReadMarkerFlags(state, files);
        for (auto flag : all) EXPECT_EQ(state.*flag, flag == c.flag) << c.name;
        EXPECT_EQ(state.LocalDataMode, c.flag == &ProgramState::LocalFullData ||
                                           c.flag == &ProgramState::LocalThoroughfareData)
            << c.name;
    }
}

TEST(Startup, BothLocalDataFilesSetBothFlagsAndLocalMode) {
    FakeFileSystem files;
    files.Put("C:\\K\\PAF_FULL.dat", "x");
    files.Put("C:\\K\\PAF_THOURGHFARE.dat", "x");
    ProgramState state;
    state.InstallPath = "C:\\K";
    state.LocalFullData = true;
    ReadMarkerFlags(state, files);
    EXPECT_TRUE(state.LocalFullData && state.LocalThoroughfareData && state.LocalDataMode);
}

}  // namespace
}  // namespace kestro
