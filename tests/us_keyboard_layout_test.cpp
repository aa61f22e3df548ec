/*
 * Checks the US layout's answers for characters and virtual keys against the values Windows gives,
 * then checks that the test fake starts as that layout and changes only the characters a test
 * reassigns and its Caps Lock state.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fake/fake_keyboard_layout.h"
#include "platform/stdfs/us_keyboard_layout.h"

namespace kestro {
namespace {

// Values Windows gives for its US layout: VkKeyScanA, and MapVirtualKeyExA with MAPVK_VK_TO_VSC.
TEST(UsKeyboardLayout, AnswersAsWindowsDoesForTheUsLayout) {
    // A key value packs the virtual key in its low byte and the shift state in its high byte (1
    // Shift, 2 Ctrl, 4 Alt), with -1 for a character no key types: 'Q' gives 0x0151, which is
    // virtual key 0x51 with Shift, and Ctrl+A gives 0x0241, which is virtual key 0x41 with Ctrl.
    struct Key { const char* name; unsigned char ansi; std::int16_t key; };
    const Key keys[] = {
        {"letter", 'q', 0x0051},          {"capital", 'Q', 0x0151},       {"digit", '0', 0x0030},
        {"shifted digit", '(', 0x0139},   {"plus", '+', 0x01BB},          {"less than", '<', 0x01BC},
        {"tilde", '~', 0x01C0},           {"blank", ' ', 0x0020},         {"tab", '\t', 0x0009},
        {"carriage return", '\r', 0x000D}, {"line feed is Ctrl+Enter", '\n', 0x020D},
        {"Ctrl+A", 0x01, 0x0241},         {"escape", 0x1B, 0x001B},
        {"delete is Ctrl+Backspace", 0x7F, 0x0208},
        {"pound sign: no key", 0xA3, -1}, {"e acute: no key", 0xE9, -1},  {"euro: no key", 0x80, -1},
    };
    UsKeyboardLayout us;
    for (const auto& k : keys) EXPECT_EQ(us.KeyForCharacter(k.ansi), k.key) << k.name;

    // ScanCode answers 0 for a virtual key with no scan code, as for Select, and for one past the
    // table, as for 0x1234.
    struct Scan { const char* name; std::uint16_t vk; std::uint16_t scan; };
    const Scan scans[] = {
        {"A", 'A', 0x1E},      {"Z", 'Z', 0x2C},         {"1", '1', 0x02},     {"0", '0', 0x0B},
        {"Enter", 13, 0x1C},   {"Shift", 16, 0x2A},      {"Delete", 46, 0x53}, {"F1", 112, 0x3B},
        {"F12", 123, 0x58},    {"F16", 127, 0x67},       {"OEM_2 (/)", 0xBF, 0x35},
        {"Print Screen", 44, 0x54}, {"Select: none", 41, 0}, {"out of range", 0x1234, 0},
    };
    for (const auto& s : scans) EXPECT_EQ(us.ScanCode(s.vk), s.scan) << s.name;
}

// The test layout is the US layout until a test moves a character or switches Caps Lock.
TEST(FakeKeyboardLayout, ChangesOnlyWhatATestMoves) {
    FakeKeyboardLayout layout;
    EXPECT_EQ(layout.KeyForCharacter('q'), 0x0051);
    EXPECT_FALSE(layout.CapsLockIsON());
    // A high byte of 6 is Ctrl and Alt together.
    layout.SetKeyForCharacter('q', 0x0641);  // AltGr+A
    layout.SetKeyForCharacter('w', -1);
    layout.capsLock = true;
    EXPECT_EQ(layout.KeyForCharacter('q'), 0x0641);
    EXPECT_EQ(layout.KeyForCharacter('w'), -1);
    // An unmoved character keeps its US value even with Caps Lock on, and the scan codes stay
    // those of the US layout.
    EXPECT_EQ(layout.KeyForCharacter('e'), 0x0045);
    EXPECT_EQ(layout.ScanCode('Q'), 0x10);
    EXPECT_TRUE(layout.CapsLockIsON());
}

}  // namespace
}  // namespace kestro
