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

// A value an installer writes under "SOFTWARE\Quorvel" (PATH, InstVer): the current user's when it
// has one, else the machine's. An installation for all users writes the machine's key; one for a
// single user, who may not write the machine's, writes that user's own, which then overrides the
// machine's for that user only. Empty when neither holds it.
std::string InstallationValue(Registry& registry, const std::string& name);

// The installation's "PATH" (see InstallationValue); the executable's folder when the value is
// missing or empty.
InstallPathResult ReadInstallPath(Registry& registry, const std::string& exeFolder);

// Sets the flags of the marker files in InstallPath (and the development-machine marker). A marker
// counts only when it holds at least one byte. The local-data flags are cleared first.
void ReadMarkerFlags(ProgramState& state, FileSystem& files);

}  // namespace kestro
