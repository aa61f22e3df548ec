/*
 * Checks that EncodeString and DecodeString are exact inverses on the text they accept, and that
 * each refuses what it cannot bring back. EncodeString takes UTF-8 text and returns two upper-case
 * hexadecimal digits for each character. DecodeString turns such digits back into the same UTF-8.
 * Both return a ScrambleResult holding ok, text and error. On refusal the tests expect ok false,
 * an empty text from EncodeString and an error that is not empty. Empty text is accepted in both
 * directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ansi_text.h"
#include "server/scramble.h"

namespace kestro {
namespace {

// A fixed pair in both directions pins the format, so a change that still round-trips but alters
// the digits fails here.
TEST(Scramble, WorkedExampleAndEmptyText) {
    EXPECT_EQ(EncodeString("abc").text, "666333");
    EXPECT_EQ(DecodeString("666333").text, "abc");
    const ScrambleResult empty = EncodeString("");
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.text, "");
    EXPECT_TRUE(DecodeString("").ok);
}

// The output length is counted per character, not per UTF-8 byte. For example, "caf\xC3\xA9" is
// five bytes but four characters, so it must scramble to eight digits.
TEST(Scramble, PrintableTextsComeBackUnchanged) {
    std::string everyCode;  // codes 32 to 253 of Windows-1252
    // AnsiToUtf8 converts all 222 single-byte codes (32 through 253) at once, so everyCode.size()
    // gives the expected character count.
    for (int code = 32; code <= 253; ++code) everyCode += static_cast<char>(code);
    struct Case { const char* name; std::string text; std::size_t characters; };
    const Case cases[] = {
        {"pound sign", "\xC2\xA3" "50 each", 8},
        {"e acute", "caf\xC3\xA9", 4},
        {"euro sign", "\xE2\x82\xAC" "5", 2},
        {"blanks at both ends", "  pass word ", 12},
        {"y diaeresis as the last character", "ab\xC3\xBF", 3},
        {"every code from 32 to 253", AnsiToUtf8(everyCode), everyCode.size()},
    };
    for (const auto& c : cases) {
        const ScrambleResult scrambled = EncodeString(c.text);
        ASSERT_TRUE(scrambled.ok) << c.name << ": " << scrambled.error;
        EXPECT_EQ(scrambled.text.size(), 2 * c.characters) << c.name;
        EXPECT_EQ(scrambled.text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << c.name;
        const ScrambleResult plain = DecodeString(scrambled.text);
        ASSERT_TRUE(plain.ok) << c.name << ": " << plain.error;
        EXPECT_EQ(plain.text, c.text) << c.name;
    }
}

// Every case here is plain UTF-8 input that EncodeString must reject instead of producing digits
// that DecodeString could not turn back into the same text.
TEST(Scramble, RefusesTextsThatWouldNotComeBack) {
    struct Case { const char* name; std::string text; };
    const Case cases[] = {
        {"tab", "a\tb"},
        {"line break as the last character", "ab\n"},
        {"code 255 with a shift", "\xC3\xBFz"},
        {"code 254 with a shift", "\xC3\xBEyz"},
        {"character outside Windows-1252", "a\xE4\xB8\xAD"},
        {"ill-formed UTF-8", "a\xFF"},
    };
    for (const auto& c : cases) {
        const ScrambleResult r = EncodeString(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.text.empty()) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

// DecodeString rejects odd lengths, non-hexadecimal digits and blanks. It also rejects well-formed
// pairs that would decode to a NUL or other control character.
TEST(Scramble, RefusesMalformedScrambledTexts) {
    struct Case { const char* name; std::string text; };
    const Case cases[] = {
        {"odd length", "66633"},
        {"not hexadecimal", "66633G"},
        {"blank inside", "666 33"},
        {"pair below its shift", "0000"},
        {"pair 00 (a NUL character)", "00"},
        {"pair 0F (a control character)", "0F"},
        {"tab after a letter", "6019"},
    };
    for (const auto& c : cases) {
        const ScrambleResult r = DecodeString(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace kestro
