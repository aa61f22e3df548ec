#pragma once
// "Definitions.xml": the interface definitions downloaded from the lookup server, kept in the
// installation folder. Every writer of the file goes through WriteDefinitionsFile.
#include <string>

#include "common/services.h"

namespace kestro {

inline constexpr const char* kDefinitionsFileName = "Definitions.xml";
// The last set of definitions refused (downloaded, or found on disk at start-up), beside it.
inline constexpr const char* kRefusedDefinitionsFileName = "Definitions.refused.xml";

// The file's path in the installation folder.
std::string DefinitionsFilePath(const ProgramState& state);

// Replaces the file with the text received from the server, in one step: a failure leaves the
// file as it was. True when written.
bool WriteDefinitionsFile(Services& services, const std::string& text);

}  // namespace kestro
