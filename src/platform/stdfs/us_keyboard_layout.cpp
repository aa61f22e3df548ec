#include "platform/stdfs/us_keyboard_layout.h"

namespace kestro {

namespace {

constexpr std::int16_t kShift = 0x100;
constexpr std::int16_t kCtrl = 0x200;

// Printable ASCII 0x20-0x7E on the US layout, each with the key (and Shift) that types it.
constexpr struct {
    char ch;
    std::int16_t key;
} kPunctuation[] = {
    {' ', 0x20},          {'!', kShift | '1'},  {'"', kShift | 0xDE}, {'#', kShift | '3'},
    {'$', kShift | '4'},  {'%', kShift | '5'},  {'&', kShift | '7'},  {'\'', 0xDE},
    {'(', kShift | '9'},  {')', kShift | '0'},  {'*', kShift | '8'},  {'+', kShift | 0xBB},
    {',', 0xBC},          {'-', 0xBD},          {'.', 0xBE},          {'/', 0xBF},
    {':', kShift | 0xBA}, {';', 0xBA},          {'<', kShift | 0xBC}, {'=', 0xBB},
    {'>', kShift | 0xBE}, {'?', kShift | 0xBF}, {'@', kShift | '2'},  {'[', 0xDB},
    {'\\', 0xDC},         {']', 0xDD},          {'^', kShift | '6'},  {'_', kShift | 0xBD},
    {'`', 0xC0},          {'{', kShift | 0xDB}, {'|', kShift | 0xDC}, {'}', kShift | 0xDD},
    {'~', kShift | 0xC0},
};

// Scan codes of the virtual keys that key sequences can press on this layout.
constexpr struct {
    std::uint16_t vk;
    std::uint16_t scan;
} kScanCodes[] = {
    {0x03, 0x46}, {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D},
    {0x12, 0x38}, {0x13, 0x45}, {0x14, 0x3A}, {0x1B, 0x01}, {0x20, 0x39}, {0x21, 0x49},
    {0x22, 0x51}, {0x23, 0x4F}, {0x24, 0x47}, {0x25, 0x4B}, {0x26, 0x48}, {0x27, 0x4D},
    {0x28, 0x50}, {0x2C, 0x54}, {0x2D, 0x52}, {0x2E, 0x53}, {0x2F, 0x63}, {0x90, 0x45},
    {0x91, 0x46}, {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34},
    {0xBF, 0x35}, {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28},
};

// Letters A-Z and digits 0-9 in order.
constexpr std::uint16_t kLetterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
constexpr std::uint16_t kDigitScanCodes[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

}  // namespace

UsKeyboardLayout::UsKeyboardLayout() {
    keys_.fill(-1);  // nothing above 0x7F is on the US layout
    // Control characters: the few that have a key of their own, the rest as Ctrl with the letter
    // (or sign) 0x40 above them, which is how Windows answers for characters below 0x20.
    for (int c = 0; c < 0x20; ++c) keys_[c] = static_cast<std::int16_t>(kCtrl | (c + 0x40));
    keys_[0x00] = kShift | kCtrl | '2';
    keys_[0x03] = 0x03;  // Ctrl+Break
    keys_[0x08] = 0x08;
    keys_[0x09] = 0x09;
    keys_[0x0A] = kCtrl | 0x0D;
    keys_[0x0D] = 0x0D;
    keys_[0x1B] = 0x1B;
    keys_[0x1C] = kCtrl | 0xDC;
    keys_[0x1D] = kCtrl | 0xDD;
    keys_[0x1E] = kShift | kCtrl | '6';
    keys_[0x1F] = kShift | kCtrl | 0xBD;
    keys_[0x7F] = kCtrl | 0x08;
    for (int c = 'a'; c <= 'z'; ++c) {
        keys_[c] = static_cast<std::int16_t>(c - 'a' + 'A');
        keys_[c - 'a' + 'A'] = static_cast<std::int16_t>(kShift | (c - 'a' + 'A'));
    }
    for (int c = '0'; c <= '9'; ++c) keys_[c] = static_cast<std::int16_t>(c);
    for (const auto& p : kPunctuation) keys_[static_cast<unsigned char>(p.ch)] = p.key;

    for (const auto& s : kScanCodes) scanCodes_[s.vk] = s.scan;
    for (int i = 0; i < 26; ++i) scanCodes_['A' + i] = kLetterScanCodes[i];
    for (int i = 0; i < 10; ++i) scanCodes_['0' + i] = kDigitScanCodes[i];
    for (int f = 0; f < 10; ++f) scanCodes_[0x70 + f] = static_cast<std::uint16_t>(0x3B + f);  // F1-F10
    scanCodes_[0x7A] = 0x57;  // F11
    scanCodes_[0x7B] = 0x58;  // F12
    for (int f = 0; f < 4; ++f) scanCodes_[0x7C + f] = static_cast<std::uint16_t>(0x64 + f);  // F13-F16
}

}  // namespace kestro
