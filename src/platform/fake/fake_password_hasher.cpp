/*
 * DeriveKey builds each key byte from a fresh hash over the salt, a zero separator, the password,
 * and then the iteration count and the byte's index, keeping the top byte. RandomBytes hands out a
 * counter's value as salt.
 */
#include "platform/fake/fake_password_hasher.h"

namespace kestro {

namespace {

// FNV-1a, 64 bits.
void Mix(std::uint64_t& h, unsigned char byte) {
    h ^= byte;
    h *= 1099511628211ull;
}

}  // namespace

std::optional<std::string> FakeKeyDerivation::DeriveKey(const std::string& password, const std::string& salt,
                                                         std::uint32_t iterations, std::size_t length) {
    std::string key(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : salt) Mix(h, static_cast<unsigned char>(c));
        // The zero keeps salt "ab" with password "c" apart from salt "a" with password "bc".
        Mix(h, 0);
        for (char c : password) Mix(h, static_cast<unsigned char>(c));
        for (int shift = 0; shift < 32; shift += 8) {
            // The four low bytes of both values are mixed in turn, low byte first.
            Mix(h, static_cast<unsigned char>(iterations >> shift));
            Mix(h, static_cast<unsigned char>(i >> shift));
        }
        key[i] = static_cast<char>(h >> 56);
    }
    return key;
}

std::optional<std::string> FakeKeyDerivation::RandomBytes(std::size_t count) {
    if (failRandom_) return std::nullopt;
    std::string bytes(count, '\0');
    std::uint64_t n = nextSalt_++;
    // Only the first eight bytes carry the counter, low byte first; the rest stay zero, so counter
    // 1 gives 01 followed by zeros.
    for (std::size_t i = 0; i < count && i < 8; ++i) bytes[i] = static_cast<char>(n >> (8 * i));
    return bytes;
}

}  // namespace kestro
