#pragma once
// Where the program's files live. An installation for one user keeps everything in its own folder
// (UserDataPath is InstallPath). An installation for every user of the computer has a program folder
// that only administrators may change, and each user's own data folder beside it: everything the
// program writes goes there, and a few files an administrator may place in the program folder are
// read from there while the user has no copy of their own. What a user may write is never read by
// another user's program.
#include <string>

#include "common/program_state.h"
#include "platform/file_system.h"

namespace kestro {

// The folder of the user's own files: UserDataPath, or InstallPath when none is set.
std::string UserFolder(const ProgramState& state);
// A file the program writes, and reads only from where it writes it.
std::string UserFilePath(const ProgramState& state, const std::string& name);

// The folder of a file an administrator may place in the program folder as every user's default
// (License.xml, Definitions.xml, ClipboardTemplate.txt, RegServerProxySettings.xml): the user's own
// folder when the file is there, else the program folder.
std::string DefaultedFolder(FileSystem& files, const ProgramState& state, const std::string& name);
std::string DefaultedFilePath(FileSystem& files, const ProgramState& state, const std::string& name);

// A marker file an administrator may set for everyone (in the program folder) or the user for
// themselves (in the user's folder); set when either holds it.
bool MarkerSet(FileSystem& files, const ProgramState& state, const std::string& name);

}  // namespace kestro
