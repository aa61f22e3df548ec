/*
 * Converts between the dialog's key names and virtual-key codes in both directions, and spells out
 * a whole combination for the user. The name list is built once, on the first call, and shared
 * after that.
 */
#include "shell/hot_key_names.h"

#include "common/ansi_text.h"
#include "platform/virtual_keys.h"

namespace kestro {

namespace {

constexpr int kNumKeys = 10;
constexpr int kFunctionKeys = 12;
constexpr int kListedFunctionKeys = 10;

}  // namespace

const std::vector<std::string>& HotKeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (char c = 'A'; c <= 'Z'; ++c) list.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) list.emplace_back(1, c);
        for (int n = 0; n < kNumKeys; ++n) list.push_back("NumKey" + std::to_string(n));
        // Only F1 to F10 are listed, though the translations below also accept F11 and F12.
        for (int n = 1; n <= kListedFunctionKeys; ++n) list.push_back("F" + std::to_string(n));
        return list;
    }();
    return names;
}

std::optional<int> TranslateHotFromCombo(std::string_view name) {
    const std::string ansi = Utf8ToAnsi(name);
    // Any one-character name, listed or not, is taken as its own ANSI code; for example, "S" gives
    // 83.
    if (ansi.size() == 1) return static_cast<unsigned char>(ansi[0]);
    for (int n = 0; n < kNumKeys; ++n) {
        if (name == "NumKey" + std::to_string(n)) return kVkNumPad0 + n;
    }
    for (int n = 1; n <= kFunctionKeys; ++n) {
        if (name == "F" + std::to_string(n)) return kVkF1 + n - 1;
    }
    return std::nullopt;
}

std::string TranslateComboFromKey(int code) {
    // The numeric-pad and function-key ranges are tried first, so a code in them gives a "NumKey"
    // or "F" name rather than a character; for example, kVkF1 + 9 gives "F10".
    if (code >= kVkNumPad0 && code < kVkNumPad0 + kNumKeys) return "NumKey" + std::to_string(code - kVkNumPad0);
    if (code >= kVkF1 && code < kVkF1 + kFunctionKeys) return "F" + std::to_string(code - kVkF1 + 1);
    if (code == 0) return "S";
    if (code < 1 || code > 255) return {};
    return AnsiToUtf8(std::string(1, static_cast<char>(code)));
}

std::string HotKeyText(const HotKeyCombination& combination) {
    std::string text;
    // Modifiers are always written in this order: Ctrl, Alt, Shift, Windows key.
    if (combination.modifiers & kHotKeyCtrl) text += "Ctrl+";
    if (combination.modifiers & kHotKeyAlt) text += "Alt+";
    if (combination.modifiers & kHotKeyShift) text += "Shift+";
    if (combination.modifiers & kHotKeyWin) text += "Windows key+";
    return text + TranslateComboFromKey(static_cast<int>(combination.virtualKey));
}

}  // namespace kestro
