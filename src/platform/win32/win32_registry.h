#pragma once
// The registry through RegCreateKeyExW / RegSetValueExW / RegQueryValueExW.
//
// Values under HKEY_LOCAL_MACHINE are kept in the 32-bit registry view (KEY_WOW64_32KEY), where the
// earlier 32-bit installations of the program and its installer keep "SOFTWARE\Quorvel"; on 64-bit
// Windows that is "SOFTWARE\WOW6432Node\Quorvel" (reg.exe: add /reg:32). The per-user keys are not
// split by view.
#include "platform/registry.h"

namespace kestro {

class Win32Registry : public Registry {
public:
    bool WriteString(RegRoot root, const std::string& key, const std::string& name, const std::string& text,
                     bool expand) override;
    bool WriteNumber(RegRoot root, const std::string& key, const std::string& name,
                     std::uint32_t number) override;
    std::optional<RegValue> Read(RegRoot root, const std::string& key, const std::string& name) override;
    bool DeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
};

}  // namespace kestro
