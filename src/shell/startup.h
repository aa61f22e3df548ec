#pragma once
// The first steps of start-up: where the program is installed and which marker files are set.
#include <string>

#include "common/program_state.h"
#include "common/services.h"
#include "platform/file_system.h"
#include "platform/registry.h"

namespace kestro {

struct InstallPathResult {
    std::string path;
    bool fromRegistry = false;  // false: the value was missing and the executable's folder is used
    // The machine's PATH, which an installation for every user of the computer writes (and no user
    // of its own overrides): its program folder is only the administrators' to change.
    bool forEveryone = false;
};

// The folder, under the user's local application-data folder, of the files the program writes for
// its user in an installation for every user.
inline constexpr const char* kUserDataFolderName = "Kestro Postcode Lookup";

// A value an installer writes under "SOFTWARE\Quorvel" (PATH, InstVer): the current user's when it
// has one, else the machine's. An installation for all users writes the machine's key; one for a
// single user, who may not write the machine's, writes that user's own, which then overrides the
// machine's for that user only. Empty when neither holds it.
std::string InstallationValue(Registry& registry, const std::string& name);

// The installation's "PATH", read as InstallationValue reads it, and whose it is: the machine's
// when the user has none of their own. The executable's folder when neither holds one.
InstallPathResult ReadInstallPath(Registry& registry, const std::string& exeFolder);

// Whether this user may write in the folder: a test file is written there and removed.
bool FolderWritable(FileSystem& files, const std::string& folder);

// Settles UserDataPath once InstallPath is known. An installation for one user (or a copy run from
// its own folder) keeps its files in its folder. One for every user keeps them in the user's own
// data folder (kUserDataFolderName under the local application-data folder), made here. When that
// folder is new, the user's files an earlier version kept in the program folder (user definitions,
// hot key, options, lookup lists, the tip marker) are copied into it, but only from a program folder
// this user can't change: what lies in one that every user may change may have been put there by
// any of them, and is left unread.
void SettleUserFolder(Services& services, bool forEveryone);

// Sets the flags of the marker files in InstallPath (and the development-machine marker). A marker
// counts only when it holds at least one byte. The local-data flags are cleared first.
void ReadMarkerFlags(ProgramState& state, FileSystem& files);

}  // namespace kestro
