#pragma once
// The computer's and the user's names and the temporary folder from Windows.
#include "platform/system_info.h"

namespace kestro {

class Win32SystemInfo : public SystemInfo {
public:
    std::string ComputerName() override;
    std::string UserName() override;
    std::string TempFolder() override;
    unsigned SessionId() override;
    // SHGetKnownFolderPath(FOLDERID_LocalAppData).
    std::string LocalAppDataFolder() override;
};

}  // namespace kestro
