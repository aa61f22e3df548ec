#pragma once
#include <windows.h>

#include <string>

namespace kestro::app {

// The about box, modal, showing text (lines broken by "\r\n").
void ShowAboutDialog(HINSTANCE instance, const std::string& text);

}  // namespace kestro::app
