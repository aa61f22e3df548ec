#pragma once
// A keyboard layout that knows the keys of the control characters only (Backspace, TAB, Enter, Esc),
// for the checks that read a key string without typing it: a raw Esc or TAB character presses that
// key on every layout, and every other character goes as a Unicode character, which a check sees as
// the character it is.
#include <cstdint>

#include "platform/keyboard_layout.h"

namespace kestro {

class ControlKeysLayout : public KeyboardLayout {
public:
    std::int16_t KeyForCharacter(unsigned char code) override {
        switch (code) {
            case 8:
            case 9:
            case 13:
            case 27: return static_cast<std::int16_t>(code);
            default: return -1;
        }
    }
    std::uint16_t ScanCode(std::uint16_t) override { return 0; }
    bool CapsLockIsON() override { return false; }
};

}  // namespace kestro
