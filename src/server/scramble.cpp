#include "server/scramble.h"

#include <string>
#include <utility>

#include "common/ansi_text.h"

namespace kestro {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

ScrambleResult Refuse(std::string error) {
    ScrambleResult r;
    r.error = std::move(error);
    return r;
}

}  // namespace

ScrambleResult EncodeString(std::string_view text) {
    const std::string ansi = Utf8ToAnsi(text);
    // Windows-1252 holds only some characters; any other would come back as "?".
    if (AnsiToUtf8(ansi) != text) {
        return Refuse("The text holds a character that can't be scrambled (only the characters of the "
                      "Windows Western European character set can).");
    }
    std::string hex;
    hex.reserve(ansi.size() * 2);
    for (std::size_t j = 0; j < ansi.size(); ++j) {
        const std::size_t position = ansi.size() - 1 - j;
        const unsigned code = static_cast<unsigned char>(ansi[position]) + static_cast<unsigned>(j % 3);
        // A code below 16 would give one digit and one above 255 three, and the scrambled text could
        // no longer be taken apart into pairs.
        if (code < 16 || code > 255) {
            const std::string where = "character " + std::to_string(position + 1) + " (code " +
                                      std::to_string(static_cast<unsigned char>(ansi[position])) + ")";
            return Refuse("The text can't be scrambled: " + where +
                          (code < 16 ? " is a control character." : " can't be scrambled in that place."));
        }
        hex += kHexDigits[code >> 4];
        hex += kHexDigits[code & 0xF];
    }
    ScrambleResult r;
    r.ok = true;
    r.text.reserve(hex.size());
    for (std::size_t i = 0; i < hex.size(); i += 2) r.text += hex[i];
    for (std::size_t i = 1; i < hex.size(); i += 2) r.text += hex[i];
    return r;
}

ScrambleResult DecodeString(std::string_view scrambled) {
    if (scrambled.size() % 2 != 0) {
        return Refuse("The scrambled text can't be unscrambled: it has an odd number of characters.");
    }
    const std::size_t half = scrambled.size() / 2;
    const std::size_t pairs = half;  // two hexadecimal digits per character
    std::string ansi(pairs, '\0');
    for (std::size_t k = 0; k < pairs; ++k) {
        // Pair k is made of the k-th character of each half.
        const int high = HexValue(scrambled[k]);
        const int low = HexValue(scrambled[half + k]);
        if (high < 0 || low < 0) {
            return Refuse("The scrambled text can't be unscrambled: it holds a character that is not a "
                          "hexadecimal digit.");
        }
        // EncodeString never writes a pair below 16 (see there), so such a pair is not a scrambled
        // character: read as one it gave control characters down to NUL, which Save then refused.
        const int pair = high * 16 + low;
        const int code = pair - static_cast<int>(k % 3);
        if (pair < 16 || code < 0) {
            return Refuse("The scrambled text can't be unscrambled: it holds a pair that gives no "
                          "character.");
        }
        // Pairs run from the last character of the plain text to the first.
        ansi[pairs - 1 - k] = static_cast<char>(code);
    }
    ScrambleResult r;
    r.text = AnsiToUtf8(ansi);
    // What is accepted here must scramble again: a code that is no Windows-1252 character (0x81...)
    // or a control character would otherwise load and then make every later save fail.
    if (!EncodeString(r.text).ok) {
        return Refuse("The scrambled text can't be unscrambled: it holds a code that is no character.");
    }
    r.ok = true;
    return r;
}

}  // namespace kestro
