/*
 * Converts between Windows-1252 bytes and UTF-8 by way of code points. One strict decoder,
 * DecodeOne, serves both Utf8CodePoints, which turns each ill-formed byte into U+FFFD and moves
 * on, and IsValidUtf8, which stops at the first one. DecodeExternalText uses IsValidUtf8 to choose
 * between keeping the text and converting it from the code page. The table is the only place codes
 * 0x80-0x9F are translated, in both directions.
 */
#include "common/ansi_text.h"

namespace kestro {

namespace {

// Windows-1252 codes 0x80-0x9F; the undefined ones map to the C1 control of the same number.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int AnsiCodeOf(char32_t cp) {
    // Below 0x80 and from 0xA0 to 0xFF the code point equals the byte, so only the 32-code gap
    // needs the table search.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp) return 0x80 + i;
    }
    return '?';
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when ill-formed.
size_t DecodeOne(std::string_view s, size_t i, char32_t& cp) {
    // The caller must keep i below s.size(), because s[i] is read unchecked.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        // A continuation byte (0x80-0xBF) or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (0xC0 0x80 gives 0, below the two-byte minimum of 0x80), values past
    // U+10FFFF and UTF-16 surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For example, U+00E9 gives 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::vector<char32_t> Utf8CodePoints(std::string_view utf8) {
    std::vector<char32_t> cps;
    cps.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const size_t len = DecodeOne(utf8, i, cp);
        if (len == 0) {
            cps.push_back(0xFFFD);
            // Skipping only one byte lets decoding pick up at the next byte: E2 82 41 gives two
            // U+FFFD and then 'A'.
            ++i;
        } else {
            cps.push_back(cp);
            i += len;
        }
    }
    return cps;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Each code point becomes exactly one byte, so a U+FFFD left by a broken sequence becomes '?'.
    for (char32_t cp : Utf8CodePoints(utf8)) out.push_back(static_cast<char>(AnsiCodeOf(cp)));
    return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (char c : ansi) {
        const auto b = static_cast<unsigned char>(c);
        // Only 0x80-0x9F go through the table; every other byte is the code point of the same
        // value.
        AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t len = DecodeOne(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string DecodeExternalText(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // Text that decodes cleanly, plain ASCII included, is kept as it is; any ill-formed sequence
    // sends the whole text through the code-page conversion.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return AnsiToUtf8(bytes);
}

}  // namespace kestro
