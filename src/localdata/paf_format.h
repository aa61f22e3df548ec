#pragma once
// The layout of the local address-data files (docs/local-data-format.md): the header's fields and
// their places, the sizes of the fixed records, and the little-endian reads and writes and the
// checksum that the writer and the reader share.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestro::localdata {

enum class PafKind : std::uint32_t { Full = 1, Thoroughfare = 2 };

inline constexpr char kMagic[8] = {'K', 'P', 'A', 'F', 'D', 'A', 'T', 'A'};
inline constexpr std::uint32_t kFormatVersion = 2;

inline constexpr std::size_t kHeaderSize = 128;
// Places of the header's fields.
inline constexpr std::size_t kAtVersion = 8;
inline constexpr std::size_t kAtKind = 12;
inline constexpr std::size_t kAtFileSize = 16;
inline constexpr std::size_t kAtChecksum = 24;
inline constexpr std::size_t kAtEntryCount = 32;  // entries of the postcode index
inline constexpr std::size_t kAtAddressCount = 36;
inline constexpr std::size_t kAtStringCount = 40;
inline constexpr std::size_t kAtSections = 48;  // four (offset, size) pairs of 64-bit values

enum Section : std::size_t { kStringOffsets = 0, kStringBytes = 1, kPostcodeIndex = 2, kAddressBlocks = 3 };
inline constexpr std::size_t kSectionCount = 4;

// One entry of the postcode index: the postcode, NUL-padded to 8 bytes, then the place of the entry's
// block in the address blocks and the number of address records in it.
inline constexpr std::size_t kPostcodeKeySize = 8;
inline constexpr std::size_t kPostcodeEntrySize = 16;
inline constexpr std::size_t kAtBlockOffset = 8;
inline constexpr std::size_t kAtRecordCount = 12;
// The fewest bytes a block's thoroughfare takes (street and locality lengths, town and county ids, one
// byte each), and an address record (house number, organisation and building-name lengths).
inline constexpr std::size_t kMinThoroughfareSize = 4;
inline constexpr std::size_t kMinRecordSize = 3;

inline std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
inline std::uint64_t ReadU64(const char* p) {
    return static_cast<std::uint64_t>(ReadU32(p)) | static_cast<std::uint64_t>(ReadU32(p + 4)) << 32;
}
inline void PutU32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutU64(char* p, std::uint64_t v) {
    PutU32(p, static_cast<std::uint32_t>(v));
    PutU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// Unsigned numbers in a block take 7 bits a byte, low bits first, the top bit set on every byte but
// the last: a house number or a text's length mostly takes one byte.
inline void PutVarint(std::string& out, std::uint32_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}
inline std::size_t VarintSize(std::uint32_t v) {
    std::size_t n = 1;
    for (; v >= 0x80; v >>= 7) ++n;
    return n;
}

// Reads a block of the file from its first byte up to its end, never past it: a number or text that
// would run past the end (or a number of more than 32 bits) leaves the reader failed, reading nothing
// more.
class BlockCursor {
public:
    BlockCursor(const char* at, const char* end) : at_(at), end_(end) {}
    bool Ok() const { return at_ != nullptr; }
    std::uint32_t Number() {
        if (at_ != nullptr && at_ < end_ && (*at_ & 0x80) == 0) return static_cast<unsigned char>(*at_++);
        std::uint32_t v = 0;
        for (int shift = 0; at_ != nullptr && at_ < end_ && shift < 35; shift += 7) {
            const auto b = static_cast<unsigned char>(*at_++);
            if (shift == 28 && b > 0x0F) break;  // more than 32 bits
            v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        at_ = nullptr;
        return 0;
    }
    std::string_view Text() {
        const std::uint32_t n = Number();
        if (at_ == nullptr || n > static_cast<std::size_t>(end_ - at_)) {
            at_ = nullptr;
            return {};
        }
        const std::string_view t(at_, n);
        at_ += n;
        return t;
    }

private:
    const char* at_;
    const char* end_;
};

// The checksum of the bytes after the header: FNV-1a over 64-bit little-endian words (the last,
// partial word a byte at a time), so that checking a file of hundreds of megabytes at open takes a
// fraction of a second. Fed in pieces, it gives the same value as over the whole.
class Checksum {
public:
    void Add(std::string_view bytes);
    std::uint64_t Value() const;

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    char pending_[8] = {};
    std::size_t pendingSize_ = 0;
};

}  // namespace kestro::localdata
