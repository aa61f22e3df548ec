#include "platform/win32/keyboard.h"

#include <windows.h>

namespace kestro::win32 {

static_assert(kKeyExtended == KEYEVENTF_EXTENDEDKEY && kKeyUp == KEYEVENTF_KEYUP &&
                  kKeyUnicode == KEYEVENTF_UNICODE,
              "key record flags are the platform's own");

// Both lookups use the layout of the calling thread at the moment of the call. A thread's layout
// changes only while it handles messages, so every lookup of one key sequence sees the same layout.
std::int16_t Win32KeyboardLayout::KeyForCharacter(unsigned char ansiCode) {
    return VkKeyScanA(static_cast<CHAR>(ansiCode));
}

std::uint16_t Win32KeyboardLayout::ScanCode(std::uint16_t virtualKey) {
    return static_cast<std::uint16_t>(MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_VSC, GetKeyboardLayout(0)));
}

bool Win32KeyboardLayout::CapsLockIsON() { return (GetKeyState(VK_CAPITAL) & 1) != 0; }

std::size_t Win32KeyboardInput::SendBatch(const std::vector<KeyRecord>& records) {
    if (records.empty()) return 0;
    std::vector<INPUT> inputs(records.size());  // zeroed: time and extra information stay 0
    for (std::size_t i = 0; i < records.size(); ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = records[i].virtualKey;
        inputs[i].ki.wScan = records[i].scanCode;
        inputs[i].ki.dwFlags = records[i].flags;
    }
    // The record size is that of this build's INPUT (40 bytes on 64-bit Windows, 28 on 32-bit).
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), static_cast<int>(sizeof(INPUT)));
}

}  // namespace kestro::win32
