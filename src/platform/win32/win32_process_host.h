#pragma once
// This process and the machine as start-up sees them, from Windows.
#include "platform/process_host.h"

namespace kestro {

class Win32ProcessHost : public ProcessHost {
public:
    bool ClaimSingleInstance() override;
    OsVersion Version() override;
    bool RunAndWait(const std::string& program) override;
    std::string ExecutableName() override;
};

}  // namespace kestro
