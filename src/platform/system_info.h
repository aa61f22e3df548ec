#pragma once
// Facts about the machine and the signed-in user.
#include <string>

namespace kestro {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual std::string ComputerName() = 0;
    virtual std::string UserName() = 0;
    // The user's temporary folder, without a trailing separator.
    virtual std::string TempFolder() = 0;
    // The user's own local application-data folder (which no other standard user may change),
    // without a trailing separator; empty when the system names none (as for a tool that keeps no
    // files of its own).
    virtual std::string LocalAppDataFolder() { return {}; }
};

}  // namespace kestro
