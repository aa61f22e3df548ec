/*
 * Answers system queries from public fields that a test may set at any time; each override returns
 * its field's current value.
 */
#pragma once
#include "platform/system_info.h"

namespace kestro {

class FakeSystemInfo : public SystemInfo {
public:
    std::string ComputerName() override { return computer; }
    std::string UserName() override { return user; }
    std::string TempFolder() override { return temp; }
    unsigned SessionId() override { return session; }
    std::string LocalAppDataFolder() override { return localAppData; }

    std::string computer = "OFFICE-PC";
    std::string user = "jsmith";
    // Defaults to the Temp folder under localAppData; setting either field leaves the other
    // unchanged.
    std::string temp = "C:\\Users\\jsmith\\AppData\\Local\\Temp";
    unsigned session = 1;
    std::string localAppData = "C:\\Users\\jsmith\\AppData\\Local";
};

}  // namespace kestro
