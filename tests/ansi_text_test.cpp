/*
 * Checks the text conversions between UTF-8 and Windows-1252: each listed pair converts exactly
 * both ways, characters Windows-1252 lacks become a question mark, and outside text is kept when
 * it is valid UTF-8 and otherwise read as Windows-1252, with overlong and surrogate encodings
 * counted as invalid.
 */
#include <gtest/gtest.h>

#include "common/ansi_text.h"

namespace kestro {
namespace {

TEST(AnsiText, ConvertsBetweenUtf8AndWindows1252) {
    struct Case { const char* name; std::string utf8; std::string ansi; };
    const Case cases[] = {
        {"ascii stays", "abc 123", "abc 123"},
        {"pound sign", "\xC2\xA3" "5", "\xA3" "5"},
        {"euro sign from the 0x80 row", "\xE2\x82\xAC", "\x80"},
        {"curly quote", "\xE2\x80\x9C", "\x93"},
        {"e acute", "caf\xC3\xA9", "caf\xE9"},
    };
    // Each pair is checked in both directions, so a case passes only if the conversion
    // round-trips.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.name;
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.name;
    }
}

TEST(AnsiText, UnmappableCharacterBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8\xAD" "b"), "a?b");  // a CJK character
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), "?");        // an emoji
}

TEST(AnsiText, ExternalTextIsUtf8WhenValidElseWindows1252) {
    EXPECT_EQ(DecodeExternalText("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(DecodeExternalText("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(DecodeExternalText("\xEF\xBB\xBFok"), "ok");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));   // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
}

}  // namespace
}  // namespace kestro
