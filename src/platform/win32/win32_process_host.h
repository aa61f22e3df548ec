#pragma once
// This process and the machine as start-up sees them, from Windows.
#include <string>

#include "platform/process_host.h"

namespace kestro {

// The full path of the running executable.
std::string ExecutablePath();
// Its folder, without a trailing separator.
std::string ExecutableFolder();

class Win32ProcessHost : public ProcessHost {
public:
    bool ClaimSingleInstance() override;
    OsVersion Version() override;
    bool RunAndWait(const std::string& program) override;
    std::string ExecutableName() override;
};

}  // namespace kestro
