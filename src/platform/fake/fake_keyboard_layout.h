#pragma once
// The US keyboard layout for tests, which can move a character to another key (an AltGr character
// of another layout) and switch Caps Lock.
#include <cstdint>
#include <map>

#include "platform/stdfs/us_keyboard_layout.h"

namespace kestro {

class FakeKeyboardLayout : public UsKeyboardLayout {
public:
    std::int16_t KeyForCharacter(unsigned char ansiCode) override {
        const auto moved = moved_.find(ansiCode);
        return moved != moved_.end() ? moved->second : UsKeyboardLayout::KeyForCharacter(ansiCode);
    }
    bool CapsLockIsON() override { return capsLock; }

    // Gives a character another key (VkKeyScan form), or none with -1.
    void SetKeyForCharacter(unsigned char ansiCode, std::int16_t key) { moved_[ansiCode] = key; }

    bool capsLock = false;

private:
    std::map<unsigned char, std::int16_t> moved_;
};

}  // namespace kestro
