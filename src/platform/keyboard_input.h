#pragma once
// Synthesised keyboard input: one record per key transition, delivered as one batch to the window
// that has the keyboard focus.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro {

// Bits of KeyRecord::flags.
constexpr std::uint32_t kKeyExtended = 1;
constexpr std::uint32_t kKeyUp = 2;
constexpr std::uint32_t kKeyUnicode = 4;

// The keyboard fields of one input record; the record type, time and extra information are always
// "keyboard", 0 and 0, and the platform layer fills them in.
struct KeyRecord {
    std::uint16_t virtualKey = 0;  // 0 for a Unicode character
    std::uint16_t scanCode = 0;    // the UTF-16 code unit for a Unicode character
    std::uint32_t flags = 0;

    friend bool operator==(const KeyRecord& a, const KeyRecord& b) {
        return a.virtualKey == b.virtualKey && a.scanCode == b.scanCode && a.flags == b.flags;
    }
    friend bool operator!=(const KeyRecord& a, const KeyRecord& b) { return !(a == b); }
};

class KeyboardInput {
public:
    virtual ~KeyboardInput() = default;
    // Queues all records in one call, so that the user's own typing can't come between them.
    // Returns how many records the system took.
    virtual std::size_t SendBatch(const std::vector<KeyRecord>& records) = 0;
};

}  // namespace kestro
