#pragma once
#include <windows.h>

#include <string>

namespace kestro::app {

// The charging-option window, modal, showing text; true when the user chose to change the option
// on-line.
bool ShowChargingOptionDialog(HINSTANCE instance, const std::string& text);

}  // namespace kestro::app
