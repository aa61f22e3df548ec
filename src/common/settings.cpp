/*
 * Thin helpers over the Registry interface: writes, a typed read turned into text, and the
 * per-user settings, which are string values under a key built from a fixed root, the application
 * name and a section. MarkerFilePresent only joins folder and name for FileExists.
 */
#include "common/settings.h"

#include "common/files.h"

namespace kestro {

bool WriteRegText(Registry& registry, RegRoot root, const std::string& key, const std::string& name,
                  const std::string& text, bool expand) {
    // An empty text is written as a single blank, so it reads back as " " rather than as empty.
    return registry.WriteString(root, key, name, text.empty() ? std::string(" ") : text, expand);
}

bool WriteRegNumber(Registry& registry, RegRoot root, const std::string& key, const std::string& name,
                    std::uint32_t number) {
    return registry.WriteNumber(root, key, name, number);
}

std::string ReadRegValue(Registry& registry, RegRoot root, const std::string& key, const std::string& name,
                         const std::string& defaultText) {
    const auto value = registry.Read(root, key, name);
    if (!value) return defaultText;
    switch (value->kind) {
        case RegValue::Kind::String:
        case RegValue::Kind::ExpandString:
            // Only the text before the first NUL is returned; without one, the whole text is.
            return value->text.substr(0, value->text.find('\0'));
        case RegValue::Kind::Number:
            return std::to_string(value->number);
        // A value of any other type yields defaultText, the same as a missing one.
        case RegValue::Kind::Other:
            break;
    }
    return defaultText;
}

std::string SettingsKey(const std::string& section) {
    // For the section "ReturnedData" this gives "Software\VB and VBA Program
    // Settings\KestroLookup\ReturnedData".
    return std::string(kSettingsRootKey) + "\\" + kSettingsAppName + "\\" + section;
}

bool SaveSetting(Registry& registry, const std::string& section, const std::string& key,
                 const std::string& value) {
    // Unlike WriteRegText an empty value stays empty: a cleared setting reads back as "".
    return registry.WriteString(RegRoot::CurrentUser, SettingsKey(section), key, value, false);
}

std::string GetSetting(Registry& registry, const std::string& section, const std::string& key,
                       const std::string& defaultText) {
    return ReadRegValue(registry, RegRoot::CurrentUser, SettingsKey(section), key, defaultText);
}

bool MarkerFilePresent(FileSystem& files, const std::string& folder, const std::string& name) {
    return FileExists(files, PathIn(folder, name));
}

}  // namespace kestro
