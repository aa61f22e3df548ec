#pragma once
// Names of hot-key main keys as the hot-key dialog lists them, their virtual-key codes, and the
// way a whole combination is written for the user.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hot_keys.h"

namespace kestro {

// The key list of the hot-key dialog, in order: "A" to "Z", "0" to "9", "NumKey0" to "NumKey9",
// "F1" to "F10".
const std::vector<std::string>& HotKeyNames();

// The virtual-key code of a key name: a single character gives its ANSI code, "NumKey0" to
// "NumKey9" give 96 to 105, "F1" to "F12" give 112 to 123. Nothing for any other name.
std::optional<int> TranslateHotFromCombo(std::string_view name);

// The key name of a virtual-key code, by the same table; code 0 gives "S" and any other code the
// character of that ANSI code (empty outside 1 to 255).
std::string TranslateComboFromKey(int code);

// The combination as the user reads it, modifiers first: "Windows key+S", "Ctrl+Alt+F10".
std::string HotKeyText(const HotKeyCombination& combination);

}  // namespace kestro
