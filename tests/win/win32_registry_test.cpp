/*
 * Checks the registry functions against the real Windows registry. ReadRaw reads a value back
 * through the Win32 API on its own, so each test can confirm the value type that was stored as
 * well as the text. The fixture's destructor deletes the test key and the settings section after
 * every test. A test therefore starts without values left behind by the one before it, even when
 * that one failed partway.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/settings.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_registry.h"

namespace kestro {
namespace {

// A key under the current user that the fixture destructor deletes with its whole tree.
const std::string kTestKey = "Software\\KestroLookupTests";

// The type and text of a value read straight from the registry.
struct Raw {
    DWORD type = REG_NONE;
    std::wstring text;
};
// Gives type REG_NONE and empty text when the key cannot be opened. view adds a registry-view flag
// such as KEY_WOW64_32KEY to the access mask.
Raw ReadRaw(HKEY root, const std::string& key, const std::string& name, REGSAM view = 0) {
    Raw raw;
    HKEY k = nullptr;
    if (RegOpenKeyExW(root, win32::ToWide(key).c_str(), 0, KEY_READ | view, &k) != ERROR_SUCCESS) return raw;
    wchar_t buf[512] = {};
    // The zeroed buffer is reported one wchar_t short, so a stored string without a terminator
    // still ends in a zero.
    DWORD size = sizeof buf - sizeof(wchar_t);
    // Text is kept only for the two string types. A REG_DWORD value reports its type but leaves
    // text empty.
    if (RegQueryValueExW(k, win32::ToWide(name).c_str(), nullptr, &raw.type, reinterpret_cast<BYTE*>(buf),
                         &size) == ERROR_SUCCESS &&
        (raw.type == REG_SZ || raw.type == REG_EXPAND_SZ)) {
        raw.text = buf;
    }
    RegCloseKey(k);
    return raw;
}

class Win32RegistryTest : public ::testing::Test {
protected:
    // The second key is the settings section that the per-user setting test writes.
    ~Win32RegistryTest() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, win32::ToWide(kTestKey).c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, win32::ToWide(SettingsKey("WinTestSection")).c_str());
    }
    Win32Registry reg;
};

TEST_F(Win32RegistryTest, TextAndNumbersRoundTrip) {
    // Empty text reads back as a single blank, not as the default "d".
    EXPECT_TRUE(WriteRegText(reg, RegRoot::CurrentUser, kTestKey, "Empty", ""));
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, kTestKey, "Empty", "d"), " ");

    // UTF-8 text with non-ASCII letters comes back byte for byte and is stored as REG_SZ.
    EXPECT_TRUE(WriteRegText(reg, RegRoot::CurrentUser, kTestKey, "Text", "Caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, kTestKey, "Text", ""), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, kTestKey, "Text").type, static_cast<DWORD>(REG_SZ));

    // The final true stores REG_EXPAND_SZ. The read gives the text with %TEMP% left unexpanded.
    EXPECT_TRUE(WriteRegText(reg, RegRoot::CurrentUser, kTestKey, "Exp", "%TEMP%\\k", true));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, kTestKey, "Exp").type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, kTestKey, "Exp", ""), "%TEMP%\\k");

    // A number is stored as REG_DWORD, and ReadRegValue turns it into decimal text: 261 reads back
    // as "261".
    EXPECT_TRUE(WriteRegNumber(reg, RegRoot::CurrentUser, kTestKey, "NoMobilityCenter", 261));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, kTestKey, "NoMobilityCenter").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, kTestKey, "NoMobilityCenter", ""), "261");
}

TEST_F(Win32RegistryTest, MissingKeyOrValueGivesTheDefault) {
    EXPECT_EQ(ReadRegValue(reg, RegRoot::LocalMachine, "SOFTWARE\\KestroNoSuchKey", "Version", "Not LOADED"),
              "Not LOADED");
    ASSERT_TRUE(WriteRegText(reg, RegRoot::CurrentUser, kTestKey, "Present", "x"));
    EXPECT_EQ(ReadRegValue(reg, RegRoot::CurrentUser, kTestKey, "Absent", "dflt"), "dflt");
}

TEST_F(Win32RegistryTest, DeletingAValueLeavesTheKeyAndItsOtherValues) {
    ASSERT_TRUE(WriteRegText(reg, RegRoot::CurrentUser, kTestKey, "Gone", "x"));
    ASSERT_TRUE(WriteRegText(reg, RegRoot::CurrentUser, kTestKey, "Kept", "y"));
    EXPECT_TRUE(reg.DeleteValue(RegRoot::CurrentUser, kTestKey, "Gone"));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, kTestKey, "Gone").type, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, kTestKey, "Kept").text, L"y");
    // Nothing to delete is no failure: the value is absent either way.
    EXPECT_TRUE(reg.DeleteValue(RegRoot::CurrentUser, kTestKey, "Gone"));
    // A missing subkey also counts as success.
    EXPECT_TRUE(reg.DeleteValue(RegRoot::CurrentUser, kTestKey + "\\NoSuchKey", "Gone"));
}

TEST_F(Win32RegistryTest, PerUserSettingLandsUnderTheVbProgramSettingsKey) {
    // Before anything is saved, the default comes back.
    EXPECT_EQ(GetSetting(reg, "WinTestSection", "Mail", "none"), "none");
    // Backslashes in the text are stored as they stand, with no escaping.
    EXPECT_TRUE(SaveSetting(reg, "WinTestSection", "Mail", "\\\\.\\mailslot\\rurezuze\\slot1"));
    const Raw raw = ReadRaw(HKEY_CURRENT_USER,
                            "Software\\VB and VBA Program Settings\\KestroLookup\\WinTestSection", "Mail");
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(raw.text, L"\\\\.\\mailslot\\rurezuze\\slot1");
    EXPECT_EQ(GetSetting(reg, "WinTestSection", "Mail", "none"), "\\\\.\\mailslot\\rurezuze\\slot1");
}

// A machine value written through Win32Registry lands in the 32-bit view, and ReadRegValue reads
// that same view back.
TEST_F(Win32RegistryTest, MachineValuesLiveInThe32BitView) {
    const std::string key = "SOFTWARE\\KestroLookupTests";
    ASSERT_TRUE(WriteRegText(reg, RegRoot::LocalMachine, key, "PATH", "C:\\Kestro"));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, key, "PATH", KEY_WOW64_32KEY).text, L"C:\\Kestro");
    EXPECT_EQ(ReadRegValue(reg, RegRoot::LocalMachine, key, "PATH", ""), "C:\\Kestro");
    // The destructor only cleans the current user, so this key is deleted here, through the 32-bit
    // view it was written to.
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &k) ==
        ERROR_SUCCESS) {
        RegDeleteTreeW(k, L"KestroLookupTests");
        RegCloseKey(k);
    }
}

}  // namespace
}  // namespace kestro
