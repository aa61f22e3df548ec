/*
 * Encodes bytes as base64 text and decodes that text strictly back, with ValueOf giving the
 * decoder each letter's six-bit value. The decoder refuses, rather than skips, anything outside
 * the alphabet and the final padding.
 */
#include "common/base64.h"

namespace kestro {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // n is 1, 2 or 3: the bytes left for this group, with missing ones counted as zero.
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned long group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes fill n+1 letters and the rest become '=', so "M" gives "TQ==".
            text += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    // Only whole four-letter groups are accepted; the empty text decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        unsigned long group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = 0;
            // '=' counts only in the third or fourth place of the last group; anywhere else it
            // reaches ValueOf and fails.
            if (c == '=' && last && k >= 2) {
                ++padding;
            } else {
                // A letter after padding ("=A") is not base64.
                if (padding) return std::nullopt;
                value = ValueOf(c);
                if (value < 0) return std::nullopt;
            }
            // Padding shifts in six zero bits, so every group still holds 24 bits for the byte
            // extraction below.
            group = (group << 6) | static_cast<unsigned long>(value);
        }
        // The bits that padding leaves over must be zero, so that each text has one decoding.
        if ((padding == 1 && (group & 0xFF)) || (padding == 2 && (group & 0xFFFF))) return std::nullopt;
        // One padding letter leaves two bytes and two padding letters leave one.
        for (int k = 0; k < 3 - padding; ++k) bytes += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    return bytes;
}

}  // namespace kestro
