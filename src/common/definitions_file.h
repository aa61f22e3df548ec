#pragma once
// "Definitions.xml": the interface definitions downloaded from the lookup server, kept in the user's
// folder; the installation's own copy in the program folder is read while the user has none. Every
// writer of the file goes through WriteDefinitionsFile.
#include <string>

#include "common/services.h"

namespace kestro {

inline constexpr const char* kDefinitionsFileName = "Definitions.xml";
// The last set of definitions refused (downloaded, or found on disk at start-up), beside it.
inline constexpr const char* kRefusedDefinitionsFileName = "Definitions.refused.xml";

// Where the file is written: in the user's folder.
std::string DefinitionsFilePath(const ProgramState& state);
// Where it is read from: the user's copy, else the program folder's.
std::string DefinitionsReadPath(FileSystem& files, const ProgramState& state);

// Replaces the file with the text received from the server, in one step: a failure leaves the
// file as it was. True when written.
bool WriteDefinitionsFile(Services& services, const std::string& text);

}  // namespace kestro
