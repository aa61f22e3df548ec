#pragma once
// The first steps of start-up: where the program is installed and which marker files are set.
#include <string>

#include "common/program_state.h"
#include "platform/file_system.h"
#include "platform/registry.h"

namespace kestro {

struct InstallPathResult {
    std::string path;
    bool fromRegistry = false;  // false: the value was missing and the executable's folder is used
};

// HKLM "SOFTWARE\Quorvel" value "PATH"; the executable's folder when the value is missing or empty.
InstallPathResult ReadInstallPath(Registry& registry, const std::string& exeFolder);

// Sets the flags of the marker files in InstallPath (and the development-machine marker). A marker
// counts only when it holds at least one byte. The local-data flags are cleared first.
void ReadMarkerFlags(ProgramState& state, FileSystem& files);

}  // namespace kestro
