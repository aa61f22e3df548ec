#include "common/definitions_file.h"

#include "common/files.h"

namespace kestro {

std::string DefinitionsFilePath(const ProgramState& state) {
    return PathIn(state.InstallPath, kDefinitionsFileName);
}

bool WriteDefinitionsFile(Services& services, const std::string& text) {
    return services.files.WriteAtomically(DefinitionsFilePath(services.state), text);
}

}  // namespace kestro
