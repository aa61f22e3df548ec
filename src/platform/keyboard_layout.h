#pragma once
// The keyboard layout of the calling thread, as far as key sequences need it.
#include <cstdint>

namespace kestro {

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // The key that types a character, given by its Windows-1252 code: the low byte is the virtual
    // key, the high byte the shift state (1 Shift, 2 Ctrl, 4 Alt; Ctrl and Alt together are the
    // AltGr layer). -1 when no key of the layout types it.
    virtual std::int16_t KeyForCharacter(unsigned char ansiCode) = 0;
    // The scan code of a virtual key; 0 when the layout has none.
    virtual std::uint16_t ScanCode(std::uint16_t virtualKey) = 0;
    // True when Caps Lock is toggled on, whether or not the key is held.
    virtual bool CapsLockIsON() = 0;
};

}  // namespace kestro
