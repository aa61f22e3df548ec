#pragma once
// The calling thread's keyboard layout and SendInput.
#include "platform/keyboard_input.h"
#include "platform/keyboard_layout.h"

namespace kestro::win32 {

class Win32KeyboardLayout final : public KeyboardLayout {
public:
    std::int16_t KeyForCharacter(unsigned char ansiCode) override;
    std::uint16_t ScanCode(std::uint16_t virtualKey) override;
    bool CapsLockIsON() override;
};

class Win32KeyboardInput final : public KeyboardInput {
public:
    std::size_t SendBatch(const std::vector<KeyRecord>& records) override;
};

}  // namespace kestro::win32
