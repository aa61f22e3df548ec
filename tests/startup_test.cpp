/*
 * Checks the start-up steps against fake registry and file-system objects. ReadInstallPath picks
 * the install folder from a user's or the machine's PATH value under kQuorvelKey, and falls back
 * to the executable's folder it is given. ReadMarkerFlags turns marker files into ProgramState
 * flags and reads state.InstallPath, so each test sets that field before the call. Every case
 * builds its own fakes, so no case sees another's writes.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "common/settings.h"
#include "shell/startup.h"

namespace kestro {
namespace {

// The fallback folder comes back unchanged while no registry value exists, and fromRegistry stays
// false. Once LocalMachine holds PATH, that value replaces the fallback.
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

TEST(Startup, AUsersOwnInstallationValuesOverrideTheMachines) {
    const struct {
        const char* name;
        const char* machine;  // nullptr: no value
        // nullptr writes nothing. An empty or blank string is written, but in these rows it does
        // not replace the machine's value or the fallback.
        const char* user;
        const char* path;     // the folder start-up uses
        bool forEveryone;     // an installation for every user of the computer
    } cases[] = {
        {"machine only: for everyone", "D:\\Kestro", nullptr, "D:\\Kestro", true},
        {"user only (a single user's installation)", nullptr, "C:\\Users\\ann\\Kestro", "C:\\Users\\ann\\Kestro",
         false},
        {"both: the user's", "D:\\Kestro", "C:\\Users\\ann\\Kestro", "C:\\Users\\ann\\Kestro", false},
        {"the user's blank: the machine's, for everyone", "D:\\Kestro", " ", "D:\\Kestro", true},
        {"neither: the executable's folder, its own", nullptr, "", "C:\\Apps\\Kestro", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegistry reg;
        // A fresh registry per case, so a nullptr column leaves that root with no PATH at all.
        if (c.machine) reg.WriteString(RegRoot::LocalMachine, kQuorvelKey, "PATH", c.machine, false);
        if (c.user) reg.WriteString(RegRoot::CurrentUser, kQuorvelKey, "PATH", c.user, false);
        const InstallPathResult found = ReadInstallPath(reg, "C:\\Apps\\Kestro");
        EXPECT_EQ(found.path, c.path);
        // A registry value is expected whenever the machine key was written or the user value has
        // at least one character; the "neither" row writes "" for the user and so expects false.
        EXPECT_EQ(found.fromRegistry, c.machine || (c.user && *c.user));
        // forEveryone is true only in the rows where the machine's value ends up as the path; the
        // user-only and both rows expect false.
        EXPECT_EQ(found.forEveryone, c.forEveryone);
    }
}

// Each case plants one file in a fresh file system and expects exactly that case's flag set and
// every other flag clear; a zero-byte marker sets nothing.
TEST(Startup, MarkerFilesCountOnlyWithAtLeastOneByte) {
    // flag points to the bool member the file should set, or is nullptr when no flag should
    // change.
    struct Case { const char* name; const char* file; const char* content; bool ProgramState::*flag; };
    // The development marker is looked for at the root of drive C rather than under InstallPath,
    // so it does not move with the install folder; the other markers sit in C:\K.
    const Case cases[] = {
        {"debug log on", "C:\\K\\debugLog.flg", "x", &ProgramState::DebugLogOn},
        {"empty debug marker is absent", "C:\\K\\debugLog.flg", "", nullptr},
        {"stop-watch on", "C:\\K\\StopwatchON.flg", "1", &ProgramState::StopwatchOn},
        {"development machine", "c:\\ThisIsAdevMachine.flg", "1", &ProgramState::DevMachineFlag},
        {"local full data", "C:\\K\\PAF_FULL.dat", "data", &ProgramState::LocalFullData},
        {"local thoroughfare data", "C:\\K\\PAF_THOURGHFARE.dat", "data", &ProgramState::LocalThoroughfareData},
    };
    // Every flag is checked after each call, so a case also proves its file sets no other flag.
    bool ProgramState::*all[] = {&ProgramState::DebugLogOn, &ProgramState::StopwatchOn, &ProgramState::DevMachineFlag,
                                 &ProgramState::LocalFullData, &ProgramState::LocalThoroughfareData};
    for (const auto& c : cases) {
        FakeFileSystem files;
        files.Put(c.file, c.content);
        ProgramState state;
        state.InstallPath = "C:\\K";
        ReadMarkerFlags(state, files);
        // Compares member pointers; in the empty-marker row c.flag is nullptr, so every flag must
        // be false.
        for (auto flag : all) EXPECT_EQ(state.*flag, flag == c.flag) << c.name;
        // LocalDataMode follows either local data file and stays false for the flag files.
        EXPECT_EQ(state.LocalDataMode, c.flag == &ProgramState::LocalFullData ||
                                           c.flag == &ProgramState::LocalThoroughfareData)
            << c.name;
    }
}

// Both data files together set both flags and the mode; presetting LocalFullData does not stop the
// call from setting the other two.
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
