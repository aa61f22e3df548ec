/*
 * Names where Definitions.xml is written and where it is read, and writes it through the file
 * service's atomic replace.
 */
#include "common/definitions_file.h"

#include "common/user_files.h"

namespace kestro {

std::string DefinitionsFilePath(const ProgramState& state) { return UserFilePath(state, kDefinitionsFileName); }

std::string DefinitionsReadPath(FileSystem& files, const ProgramState& state) {
    return DefaultedFilePath(files, state, kDefinitionsFileName);
}

bool WriteDefinitionsFile(Services& services, const std::string& text) {
    return services.files.WriteAtomically(DefinitionsFilePath(services.state), text);
}

}  // namespace kestro
