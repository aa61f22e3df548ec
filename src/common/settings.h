#pragma once
// The settings store: registry values under the two predefined roots, the per-user application
// settings of "KestroLookup", and the marker files that switch behaviours by their existence.
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/registry.h"

namespace kestro {

// Machine-wide values of the program.
inline constexpr const char* kQuorvelKey = "SOFTWARE\\Quorvel";
// The application name of the per-user settings, and the registry key they live under.
inline constexpr const char* kSettingsAppName = "KestroLookup";
inline constexpr const char* kSettingsRootKey = "Software\\VB and VBA Program Settings";
// The per-user setting through which a command-driven lookup answers the program that asked for it.
inline constexpr const char* kReturnedDataSection = "ReturnedData";
inline constexpr const char* kReturnedDataKey = "ReturnedData";

// Marker files in InstallPath (present = at least one byte), and the one at a fixed path.
inline constexpr const char* kDebugLogFlag = "debugLog.flg";
inline constexpr const char* kStopwatchFlag = "StopwatchON.flg";
inline constexpr const char* kShownSplashFlag = "ShownSplash.flg";
inline constexpr const char* kSuppressCtrlF12Flag = "SuppressCtrlF12.flg";
inline constexpr const char* kAllUpperCaseFlag = "AllUPPERCase.flg";
inline constexpr const char* kGoldmineNoAddress3Flag = "GoldmineNoAddress3.flg";
inline constexpr const char* kDevMachineFlagPath = "c:\\ThisIsAdevMachine.flg";

// Creates or opens the key and stores the text as a string value (expandable when expand is set).
// An empty text is stored as one blank. True on success.
bool WriteRegText(Registry& registry, RegRoot root, const std::string& key, const std::string& name,
                  const std::string& text, bool expand = false);
// Creates or opens the key and stores a 32-bit number. True on success.
bool WriteRegNumber(Registry& registry, RegRoot root, const std::string& key, const std::string& name,
                    std::uint32_t number);
// A string value as its text, a 32-bit number as its decimal text; defaultText when the key or the
// value can't be read or the value is of another type.
std::string ReadRegValue(Registry& registry, RegRoot root, const std::string& key, const std::string& name,
                         const std::string& defaultText);

// The registry key of one section of the per-user settings.
std::string SettingsKey(const std::string& section);
// Stores a per-user setting of KestroLookup as a string value named by the key under its section.
bool SaveSetting(Registry& registry, const std::string& section, const std::string& key,
                 const std::string& value);
// A per-user setting; defaultText when it was never stored.
std::string GetSetting(Registry& registry, const std::string& section, const std::string& key,
                       const std::string& defaultText);

// True when the marker file lies in the folder and holds at least one byte.
bool MarkerFilePresent(FileSystem& files, const std::string& folder, const std::string& name);

}  // namespace kestro
