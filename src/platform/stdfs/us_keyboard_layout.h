#pragma once
// The US keyboard layout as Windows has it: what VkKeyScanA and MapVirtualKeyExA (MAPVK_VK_TO_VSC)
// give for it, as a table. kestro-tool shows the key records of a native build on it, so that
// they are the ones Windows makes with that layout. No key is held: Caps Lock is off.
#include <array>
#include <cstdint>

#include "platform/keyboard_layout.h"

namespace kestro {

class UsKeyboardLayout : public KeyboardLayout {
public:
    UsKeyboardLayout();

    std::int16_t KeyForCharacter(unsigned char ansiCode) override { return keys_[ansiCode]; }
    std::uint16_t ScanCode(std::uint16_t virtualKey) override {
        return virtualKey < scanCodes_.size() ? scanCodes_[virtualKey] : 0;
    }
    bool CapsLockIsON() override { return false; }

private:
    std::array<std::int16_t, 256> keys_{};
    std::array<std::uint16_t, 256> scanCodes_{};
};

}  // namespace kestro
