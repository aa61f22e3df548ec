#pragma once
#include <windows.h>

#include "lookup/lookup_window_state.h"

namespace kestro::app {

// The lookup window: created hidden, captioned "Startup". Its procedure only turns messages into
// calls of the core and renders the LookupWindowState the core leaves.
HWND CreateMainWindow(HINSTANCE instance, LookupWindowState& state);

}  // namespace kestro::app
