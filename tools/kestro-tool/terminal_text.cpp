#include "terminal_text.h"

namespace kestro::tool {

namespace {

constexpr char32_t kEsc = 0x1B;
constexpr char32_t kBel = 0x07;
constexpr char32_t kCsi = 0x9B;  // the 8-bit form of ESC [
constexpr char32_t kSt = 0x9C;   // string terminator

// A character of the UTF-8 text at i and its length in bytes; a byte that starts no valid
// character counts as that byte's Latin-1 character (it gets no special treatment beyond C1).
char32_t At(std::string_view text, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(text[i]);
    length = 1;
    if (b < 0x80) return b;
    std::size_t more = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        c = b & 0x07;
    } else {
        return b;
    }
    if (i + more >= text.size()) return b;
    for (std::size_t k = 1; k <= more; ++k) {
        const auto cont = static_cast<unsigned char>(text[i + k]);
        if ((cont & 0xC0) != 0x80) return b;
        c = (c << 6) | (cont & 0x3F);
    }
    length = more + 1;
    return c;
}

// Control strings: OSC, DCS, SOS, PM and APC, introduced by ESC and ] P X ^ _ or by their 8-bit
// forms, run to BEL, ST or ESC \.
bool OpensControlString(char32_t escFollower) {
    return escFollower == ']' || escFollower == 'P' || escFollower == 'X' || escFollower == '^' ||
           escFollower == '_';
}
bool IsEightBitControlString(char32_t c) {
    return c == 0x9D || c == 0x90 || c == 0x98 || c == 0x9E || c == 0x9F;
}

}  // namespace

std::string TerminalText(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    auto next = [&](std::size_t& length) { return i < text.size() ? At(text, i, length) : char32_t(0); };
    auto skipControlString = [&] {
        while (i < text.size()) {
            std::size_t length = 0;
            const char32_t c = At(text, i, length);
            i += length;
            if (c == kBel || c == kSt) return;
            if (c == kEsc && i < text.size() && text[i] == '\\') {
                ++i;
                return;
            }
        }
    };
    auto skipCsi = [&] {
        // Parameters and intermediates (0x20 - 0x3F), then one final character (0x40 - 0x7E).
        while (i < text.size()) {
            const auto b = static_cast<unsigned char>(text[i]);
            ++i;
            if (b < 0x20 || b > 0x3F) return;
        }
    };
    while (i < text.size()) {
        std::size_t length = 0;
        const char32_t c = At(text, i, length);
        i += length;
        if (c == kEsc) {
            std::size_t l2 = 0;
            const char32_t follower = next(l2);
            if (follower == '[') {
                i += l2;
                skipCsi();
            } else if (OpensControlString(follower)) {
                i += l2;
                skipControlString();
            } else {
                // Intermediates, then one final character.
                while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F) ++i;
                if (i < text.size() && text[i] >= 0x30 && text[i] <= 0x7E) ++i;
            }
        } else if (c == kCsi) {
            skipCsi();
        } else if (IsEightBitControlString(c)) {
            skipControlString();
        } else if (keepLineBreaks && (c == '\r' || c == '\n')) {
            if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
            out += '\n';
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
            out += ' ';
        } else {
            out.append(text.substr(i - length, length));
        }
    }
    return out;
}

}  // namespace kestro::tool
