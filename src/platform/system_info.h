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
    // The number of the logon session (Windows' terminal-services session) the program runs in: each
    // user signed in to the machine at once has one of their own. 0 where the system keeps none.
    virtual unsigned SessionId() { return 0; }
    // The user's own local application-data folder (which no other standard user may change),
    // without a trailing separator; empty when the system names none (as for a tool that keeps no
    // files of its own).
    virtual std::string LocalAppDataFolder() { return {}; }
};

}  // namespace kestro
