#pragma once
// System-wide hot keys: a combination of modifier keys and one main key that reaches this program
// whichever application has the focus. The program registers each combination under a number of
// its own; a press of a registered combination comes back as that number (the window procedure
// hands it to the core). The system gives a combination to one registrant only: registering a
// combination that Windows itself or another program (or another number of this program) holds
// fails.
#include <cstdint>

namespace kestro {

// Modifier bits (the values of the platform's MOD_ flags).
inline constexpr std::uint32_t kHotKeyAlt = 0x1;
inline constexpr std::uint32_t kHotKeyCtrl = 0x2;
inline constexpr std::uint32_t kHotKeyShift = 0x4;
inline constexpr std::uint32_t kHotKeyWin = 0x8;

struct HotKeyCombination {
    std::uint32_t modifiers = 0;   // kHotKey... bits
    std::uint32_t virtualKey = 0;  // the main key, a Windows virtual-key code

    friend bool operator==(const HotKeyCombination& a, const HotKeyCombination& b) {
        return a.modifiers == b.modifiers && a.virtualKey == b.virtualKey;
    }
    friend bool operator!=(const HotKeyCombination& a, const HotKeyCombination& b) { return !(a == b); }
};

class HotKeys {
public:
    virtual ~HotKeys() = default;
    // Gives the number the combination, in place of whatever it held before. False when the
    // combination is held by someone else; the number then holds nothing.
    virtual bool Register(int id, const HotKeyCombination& combination) = 0;
    // Releases the number's combination; nothing happens when it holds none.
    virtual void Unregister(int id) = 0;
};

}  // namespace kestro
