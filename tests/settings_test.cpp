/*
 * Exercises the registry and settings helpers over a fake registry and file system. Text and
 * numbers round-trip, and missing values or refused writes give the default and false. Per-user
 * settings live under one fixed section key, and marker files count only when they hold at least
 * one byte.
 */
#include <gtest/gtest.h>

#include "common/settings.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"

namespace kestro {

namespace {

TEST(RegistrySettings, RoundTripsTextAndNumbers) {
    FakeRegistry reg;
    EXPECT_TRUE(WriteRegText(reg, RegRoot::LocalMachine, kQuorvelKey, "Throughfare", ""));
    // An empty text reads back as a single space, not as the default "d".
    EXPECT_EQ(ReadRegValue(reg, RegRoot::LocalMachine, kQuorvelKey, "Throughfare", "d"), " ");

    EXPECT_TRUE(WriteRegText(reg, RegRoot::LocalMachine, kQuorvelKey, "PATH", "C:\\Kestro"));
    // The lower-case key and value names find what was written under kQuorvelKey and PATH, so
    // names match without regard to case.
    EXPECT_EQ(ReadRegValue(reg, RegRoot::LocalMachine, "software\\quorvel", "path", ""), "C:\\Kestro");

    // The trailing true stores an expandable string; reading it returns the raw text with %TEMP%
    // left in place.
    EXPECT_TRUE(WriteRegText(reg, RegRoot::CurrentUser, "Software\\T", "Exp", "%TEMP%\\x", true));
    EXPECT_EQ(reg.Read(RegRoot::CurrentUser, "Software\\T", "Exp")->kind, RegValue::Kind::ExpandString);
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, "Software\\T", "Exp", ""),
              "%TEMP%\\x");  // not expanded

    EXPECT_TRUE(WriteRegNumber(reg, RegRoot::CurrentUser, "Software\\T", "N", 261));
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, "Software\\T", "N", ""), "261");
    EXPECT_TRUE(WriteRegNumber(reg, RegRoot::CurrentUser, "Software\\T", "Max", 0xFFFFFFFFu));
    // Numbers read back as decimal text and are unsigned: 0xFFFFFFFF gives 4294967295, not -1.
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, "Software\\T", "Max", ""), "4294967295");
}

TEST(RegistrySettings, MissingValueOrDeniedWriteGivesDefaultAndFalse) {
    FakeRegistry reg;
    EXPECT_EQ(
        ReadRegValue(reg, RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\DataAccess", "Version", "Not LOADED"),
        "Not LOADED");
    // With machine writes denied, both writers report false and store nothing, so the later read
    // gives "dflt".
    reg.DenyLocalMachineWrites(true);
    EXPECT_FALSE(WriteRegText(reg, RegRoot::LocalMachine, kQuorvelKey, "newSendKeys", "1"));
    EXPECT_FALSE(WriteRegNumber(reg, RegRoot::LocalMachine, kQuorvelKey, "n", 1));
    EXPECT_EQ(ReadRegValue(reg, RegRoot::LocalMachine, kQuorvelKey, "newSendKeys", "dflt"), "dflt");
}

TEST(PerUserSettings, LiveUnderTheApplicationsSectionKey) {
    FakeRegistry reg;
    // SettingsKey places each section under a fixed per-user key; GetSetting and SaveSetting read
    // and write there under CurrentUser.
    EXPECT_EQ(SettingsKey("Installed"), "Software\\VB and VBA Program Settings\\KestroLookup\\Installed");
    EXPECT_EQ(GetSetting(reg, "Installed", "Ver", "none"), "none");
    EXPECT_TRUE(SaveSetting(reg, "Installed", "Ver", "3.0100"));
    EXPECT_EQ(GetSetting(reg, "Installed", "Ver", "none"), "3.0100");
    const auto raw = reg.Read(RegRoot::CurrentUser,
                              "Software\\VB and VBA Program Settings\\KestroLookup\\Installed", "Ver");
    ASSERT_TRUE(raw);
    // Settings are stored as plain strings, not expandable ones.
    EXPECT_EQ(raw->kind, RegValue::Kind::String);
    // A cleared setting reads back empty, not as the default.
    EXPECT_TRUE(SaveSetting(reg, "ReturnedData", "ReturnedData", ""));
    EXPECT_EQ(GetSetting(reg, "ReturnedData", "ReturnedData", "none"), "");
}

// An empty flag file does not count, one with a byte does, and a flag with no file at all reads as
// absent.
TEST(MarkerFiles, CountOnlyWithAtLeastOneByte) {
    FakeFileSystem files;
    files.Put("C:\\Kestro\\AllUPPERCase.flg", "");
    files.Put("C:\\Kestro\\GoldmineNoAddress3.flg", "1");
    EXPECT_FALSE(MarkerFilePresent(files, "C:\\Kestro", kAllUpperCaseFlag));
    EXPECT_TRUE(MarkerFilePresent(files, "C:\\Kestro", kGoldmineNoAddress3Flag));
    EXPECT_FALSE(MarkerFilePresent(files, "C:\\Kestro", kShownSplashFlag));
}

}  // namespace
}  // namespace kestro
