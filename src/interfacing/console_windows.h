#pragma once
// Consoles and terminals, told by the class of their window. A line typed there is a command as soon
// as Enter follows it. The title tells nothing: a console's title is whatever its program last set
// ("Windows PowerShell", "MINGW64:/c/Users/ann", "ann@host: ~"), and any program may call its window
// "Command Prompt".
#include <string_view>

namespace kestro {

// True for the class of a console or terminal window (compared without regard to case, as the
// system compares class names).
bool IsConsoleWindowClass(std::string_view className);

}  // namespace kestro
