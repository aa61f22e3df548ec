#pragma once
// A user's own definitions are used as they stand, but what in one would have a downloaded
// definition refused because it reaches beyond the application it names is worth a warning: a
// window definition that holds for a window naming no application (so the definition types into
// whatever window is in front; downloaded_definitions.h), and keys that leave or close the
// application (leaving_keys.h). The other keys a
// downloaded definition may not press (Ctrl+A, Delete, a command typed) are the user's to choose.
// check-definitions prints these for a UserDefinitions.xml, and the program logs them when it
// loads one.
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The warnings of one user definition, each beginning "its ...": "its window definition \">APP\"
// holds for a window that names no application (...)", "its key string \"%{F4}\" presses Alt+F4,
// which would close the application". None for an unused slot (no definition string). Key strings
// are looked at as far as a playback would send them: not past kPlaybackKeyLimit presses in all.
std::vector<std::string> UserDefinitionWarnings(std::string_view windowDef, std::string_view def);

}  // namespace kestro
