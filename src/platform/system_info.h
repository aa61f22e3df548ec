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
};

}  // namespace kestro
