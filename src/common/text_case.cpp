/*
 * Changes letter case in UTF-8 text: byte by byte for ASCII, and one decoded character at a time
 * beyond it. UpperCaseText copies ASCII bytes on a fast path and hands each multi-byte sequence to
 * UpperOf. UpperOf maps the small letters of the Windows-1252 range to their capitals and returns
 * every other code point unchanged.
 */
#include "common/text_case.h"

#include "common/ansi_text.h"

namespace kestro {

namespace {
char32_t UpperOf(char32_t c) {
    if (c < 0x80) return static_cast<char32_t>(UpperAsciiChar(static_cast<char>(c)));
    // The Latin-1 small letters from 0xE0 to 0xFE sit 32 above their capitals. 0xF7 is the
    // division sign and has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
        // The capitals of these four lie outside Latin-1, so each one is mapped on its own.
        case 0xFF: return 0x178;   // y with diaeresis
        case 0x153: return 0x152;  // oe
        case 0x161: return 0x160;  // s with caron
        case 0x17E: return 0x17D;  // z with caron
        default: return c;
    }
}
}  // namespace

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperAsciiChar(c);
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAsciiChar(c);
    return out;
}

// Texts of different lengths are unequal at once. Bytes outside ASCII must match exactly.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
    }
    return true;
}

std::string UpperCaseText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += UpperAsciiChar(static_cast<char>(b));
            ++i;
            continue;
        }
        // A multi-byte character: decode it alone so that ill-formed bytes pass through unchanged.
        std::size_t len = (b >= 0xF0) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 1;
        // A sequence cut off by the end of the text takes only the bytes that are left.
        if (i + len > utf8.size()) len = utf8.size() - i;
        const std::string_view one = utf8.substr(i, len);
        const auto cps = Utf8CodePoints(one);
        // Only a slice that decodes to exactly one code point other than U+FFFD is upper-cased.
        // Any other slice is copied as its original bytes.
        if (cps.size() == 1 && cps[0] != 0xFFFD) {
            AppendUtf8(out, UpperOf(cps[0]));
        } else {
            out.append(one);
        }
        i += len;
    }
    return out;
}

}  // namespace kestro
