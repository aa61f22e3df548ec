#pragma once
// The hot-key dialog: renders the core's dialog state; OK stores the combination (applied at once).
#include <windows.h>

#include "shell/hot_key.h"

namespace kestro::app {

// Shows the dialog modally over the owner. True when the user accepted (and the combination was saved).
bool ShowHotKeyDialog(HINSTANCE instance, HWND owner, zHotKey& hotKey);

}  // namespace kestro::app
