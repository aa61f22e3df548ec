#pragma once
// Shows a text file to the user in Notepad.
#include <string>

namespace kestro::win32 {

// Opens the file in Notepad in a normal window with the focus; does nothing when the file does
// not exist or is empty (FileExists). True when Notepad was started.
bool OpenInNotepad(const std::string& path);

}  // namespace kestro::win32
