#pragma once
// The US keyboard layout as Windows has it: what VkKeyScanA and MapVirtualKeyExA (MAPVK_VK_TO_VSC)
// give for it, so that native runs make the same key records as Windows does. Tests can move a
// character to another key (an AltGr character of another layout) and switch Caps Lock.
#include <array>
#include <cstdint>

#include "platform/keyboard_layout.h"

namespace kestro {

class FakeKeyboardLayout : public KeyboardLayout {
public:
    FakeKeyboardLayout();

    std::int16_t KeyForCharacter(unsigned char ansiCode) override { return keys_[ansiCode]; }
    std::uint16_t ScanCode(std::uint16_t virtualKey) override {
        return virtualKey < scanCodes_.size() ? scanCodes_[virtualKey] : 0;
    }
    bool CapsLockIsON() override { return capsLock; }

    // Gives a character another key (VkKeyScan form), or none with -1.
    void SetKeyForCharacter(unsigned char ansiCode, std::int16_t key) { keys_[ansiCode] = key; }

    bool capsLock = false;

private:
    std::array<std::int16_t, 256> keys_{};
    std::array<std::uint16_t, 256> scanCodes_{};
};

}  // namespace kestro
