#pragma once
// The machine's and the user's names and the temporary folder of the native build, from the
// process's environment and the C++ standard library.
#include "platform/system_info.h"

namespace kestro {

class StdSystemInfo : public SystemInfo {
public:
    std::string ComputerName() override;
    std::string UserName() override;
    std::string TempFolder() override;
    // LOCALAPPDATA on Windows; elsewhere XDG_DATA_HOME, else ~/.local/share.
    std::string LocalAppDataFolder() override;
};

}  // namespace kestro
