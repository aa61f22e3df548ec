#pragma once
// Key combinations that take the user out of the application a definition types into, or close
// it: the Windows keys, Alt+F4 and Ctrl+F4 (close the window or document), Alt+Tab and Alt+Esc
// (switch to another application), Ctrl+Esc (the Start menu), Alt+Space (the window menu) and
// Ctrl+Alt+Delete. A user's own definition may press any other key; these it may not.
#include <string>
#include <string_view>

namespace kestro {

// What the key string (as a definition stores it) presses that would leave or close the
// application, e.g. "presses Alt+F4, which would close the application"; empty when nothing.
std::string LeavingKeysProblem(std::string_view keyString);

}  // namespace kestro
