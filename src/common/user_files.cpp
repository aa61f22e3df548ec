/*
 * Resolves the folders of the program's files from ProgramState. The user's folder is UserDataPath
 * when it is set and InstallPath otherwise. For files an administrator may provide, the user's
 * folder is used when it holds the file, and the program folder otherwise.
 */
#include "common/user_files.h"

#include "common/files.h"
#include "common/settings.h"

namespace kestro {

std::string UserFolder(const ProgramState& state) {
    return state.UserDataPath.empty() ? state.InstallPath : state.UserDataPath;
}

std::string UserFilePath(const ProgramState& state, const std::string& name) {
    return PathIn(UserFolder(state), name);
}

std::string DefaultedFolder(FileSystem& files, const ProgramState& state, const std::string& name) {
    const std::string own = UserFolder(state);
    // Only the user's folder is checked. The program folder is the fallback whether or not the
    // file exists there.
    return files.Exists(PathIn(own, name)) ? own : state.InstallPath;
}

std::string DefaultedFilePath(FileSystem& files, const ProgramState& state, const std::string& name) {
    return PathIn(DefaultedFolder(files, state, name), name);
}

bool MarkerSet(FileSystem& files, const ProgramState& state, const std::string& name) {
    // A marker in either folder sets it. With no UserDataPath, both checks look in InstallPath.
    return MarkerFilePresent(files, UserFolder(state), name) || MarkerFilePresent(files, state.InstallPath, name);
}

}  // namespace kestro
