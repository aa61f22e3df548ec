/*
 * Checks the text helpers against tables of named cases. Each table row carries its input, its
 * arguments and the exact expected output, and the loop streams the row's name into any failed
 * expectation so a failure names its row. The cases cover UTF-8 text, embedded NUL and control
 * bytes, and empty input, because these helpers byte-slice text from the server and from the
 * system. The machine-name check reads its names from a fake system info object, not from the real
 * machine.
 */
#include <gtest/gtest.h>

#include "common/machine_names.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "platform/fake/fake_system_info.h"

namespace kestro {
namespace {

// Together the rows pin how line ends, TABs, blanks, trailing commas and trailing control codes
// fold a multi-line message into one line, while multi-byte UTF-8 sequences pass through
// untouched.
TEST(CleanLogText, KeepsEachMessageOnOneLine) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"two CR LF lines join with a comma", "first line\r\nsecond line\r\n", "first line, second line"},
        {"blanks and line ends only give an empty field", "   \r\n \t\r\n  ", ""},
        {"TAB and LF become blanks", "a\tb\nc", "a b c"},
        {"blanks trimmed on both ends", "   padded   ", "padded"},
        {"one trailing comma dropped", "list, of, items,\r\n", "list, of, items"},
        {"lone CR becomes a comma", "a\rb", "a,b"},
        {"empty lines in between stay as commas", "a\r\n\r\nb", "a, , b"},
        {"leading line end kept as comma", "\r\nstarts", ", starts"},
        {"other controls at the end go", "text\x01\x02", "text"},
        {"non-ASCII characters kept whole", "Caf\xC3\xA9 \xE2\x82\xAC\r\n", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"empty stays empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanLogText(c.in), c.out) << c.name;
}

// Width counts UTF-8 characters, not bytes. For example "Caf\xC3\xA9" is 4 characters in 5 bytes,
// so width 5 adds one fill character. Three two-byte characters cut to width 2 keep the first 4
// bytes and never one lone byte.
TEST(PadToWidth, CutsOrFillsToExactlyWidthCharacters) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        char32_t fill;
        std::string out;
    };
    const Case cases[] = {
        {"long title cut to its first 20", "Desktop Kestro Postcode Lookup", 20, U' ',
         "Desktop Kestro Postc"},
        {"short title filled with blanks", "Kestro", 20, U' ', "Kestro              "},
        {"exact width unchanged", "abc", 3, U' ', "abc"},
        {"other fill character", "7", 3, U'0', "700"},
        {"a multi-byte character counts as one", "Caf\xC3\xA9", 5, U'.', "Caf\xC3\xA9."},
        {"cut never splits a character", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, U' ', "\xC3\xA9\xC3\xA9"},
        {"zero width gives nothing", "abc", 0, U' ', ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PadToWidth(c.text, c.width, c.fill), c.out) << c.name;
}

// The string is built with an explicit length of 12 so that every escaped byte counts. DEL (0x7F)
// and the bytes of the e acute are 32 or above, so they stay.
TEST(RemoveControlChars, DropsCodesBelow32Only) {
    EXPECT_EQ(RemoveControlChars(std::string("a\tb\r\nc\x1F d\x7F\xC3\xA9", 12)), "abc d\x7F\xC3\xA9");
    // The length 2 makes the leading NUL part of the string rather than the end of the literal, so
    // NUL must be removed as a code below 32.
    EXPECT_EQ(RemoveControlChars(std::string("\0x", 2)), "x");
}

TEST(UpperAscii, RaisesOnlyTheAsciiLetters) {
    // The bytes of an e acute (C3 A9) and the characters next to the letter ranges stay.
    EXPECT_EQ(UpperAscii("caf\xC3\xA9 `az{ 09 AZ"), "CAF\xC3\xA9 `AZ{ 09 AZ");
    EXPECT_EQ(UpperAscii(""), "");
    // '@' and '[' sit just outside A to Z, so they must stay as they are, as '`' and '{' do for
    // the upper-casing.
    EXPECT_EQ(LowerAscii("CAF\xC3\x89 @AZ[ 09 az"), "caf\xC3\x89 @az[ 09 az");
    EXPECT_TRUE(EqualsAsciiNoCase("{Enter}", "{ENTER}"));
    EXPECT_TRUE(EqualsAsciiNoCase("", ""));
    // A trailing blank makes the strings differ: the comparison does not trim.
    EXPECT_FALSE(EqualsAsciiNoCase("{enter}", "{enter }"));
    EXPECT_FALSE(EqualsAsciiNoCase("\xC3\xA9", "\xC3\x89"));  // e acute and E acute differ
    // These differ by 32, as a case pair does, but they are not letters, so they must not match.
    EXPECT_FALSE(EqualsAsciiNoCase("@", "`"));
}

// Two overloads are checked. One takes a mutable string and may consume it up to and including the
// end tag, even text before the start tag. The other takes a string_view and only reads. The start
// tag is found at its first occurrence and the end tag after it, so "k=v=w;" gives "v=w". A
// missing end tag runs to the end of the text. A missing start tag or an empty result gives the
// default.
TEST(TextBetween, ReadsAndOptionallyConsumes) {
    struct Case {
        const char* name;
        std::string start, text, end;
        bool remove;
        std::string def, result, rest;
    };
    const Case cases[] = {
        {"between the tags", "<a>", "x<a>one</a>y", "</a>", false, "", "one", "x<a>one</a>y"},
        {"consumed up to the end tag", "<a>", "x<a>one</a><a>two</a>", "</a>", true, "", "one", "<a>two</a>"},
        {"no end tag: to the end of the text", "<a>", "<a>open", "</a>", false, "", "open", "<a>open"},
        {"no end tag consumes everything", "<a>", "<a>open", "</a>", true, "", "open", ""},
        {"absent start tag: empty and untouched", "<b>", "<a>one</a>", "</a>", true, "", "", "<a>one</a>"},
        {"absent start tag gives the default", "<b>", "<a>one</a>", "</a>", false, "none", "none",
         "<a>one</a>"},
        {"empty result gives the default", "<a>", "<a></a>rest", "</a>", true, "dflt", "dflt", "rest"},
        {"first start tag wins", "=", "k=v=w;", ";", false, "", "v=w", "k=v=w;"},
    };
    for (const auto& c : cases) {
        // A copy, because the first overload may shorten the text it is given.
        std::string text = c.text;
        EXPECT_EQ(TextBetween(c.start, text, c.end, c.remove, c.def), c.result) << c.name;
        EXPECT_EQ(text, c.rest) << c.name;
        // The read-only overload gets the untouched original and must give the same result.
        EXPECT_EQ(TextBetween(c.start, std::string_view(c.text), c.end, c.def), c.result) << c.name;
    }
}

// With no separator the result is empty and the text is left whole, even when asked to remove.
TEST(TakeBefore, SplitsAtTheFirstSeparator) {
    struct Case {
        const char* name;
        std::string text, sep;
        bool remove;
        std::string result, rest;
    };
    const Case cases[] = {
        {"before the first separator", "a,b,c", ",", false, "a", "a,b,c"},
        {"consumed through the separator", "a,b,c", ",", true, "a", "b,c"},
        {"longer separator", "key::value", "::", true, "key", "value"},
        {"no separator: empty, text kept", "abc", ",", true, "", "abc"},
        {"separator first gives empty before it", ",x", ",", true, "", "x"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(TakeBefore(text, c.sep, c.remove), c.result) << c.name;
        EXPECT_EQ(text, c.rest) << c.name;
    }
}

// After each replacement the search resumes past the inserted text. So "[A]" becomes "[A][A]" once
// and does not loop, and in "aaa" the match at 0 consumes "aa", leaving one "a" that cannot match.
TEST(ReplaceAll, ReplacesLeftToRightAndNeverLooksAtWhatItBroughtIn) {
    const struct {
        const char* name;
        std::string text, from, to, expected;
    } cases[] = {
        {"every occurrence", "<BR>a<BR><BR>b", "<BR>", "\r\n", "\r\na\r\n\r\nb"},
        {"none", "abc", "x", "y", "abc"},
        {"what comes in is not replaced again", "[A]", "[A]", "[A][A]", "[A][A]"},
        {"overlaps taken from the left", "aaa", "aa", "b", "ba"},
        {"nothing to look for leaves the text", "abc", "", "x", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.name;

    // A megabyte of occurrences is one pass, not one move of the rest of the text per occurrence.
    std::string many;
    for (int i = 0; i < 250000; ++i) many += "<BR>";
    // 250000 copies of the 4-byte "<BR>" make 1,000,000 bytes. Each becomes the 2-byte CR LF,
    // giving 500000.
    EXPECT_EQ(ReplaceAll(many, "<BR>", "\r\n").size(), 500000u);
}

TEST(MachineNames, CutAtTheFirstNulAndTo255Characters) {
    FakeSystemInfo system;
    // The explicit length 17 keeps the NUL and "garbage" in the string, so the cut at the first
    // NUL is what removes them.
    system.computer = std::string("OFFICE-PC\0garbage", 17);
    // 300 characters must be cut to the first 255.
    system.user = std::string(300, 'u');
    EXPECT_EQ(ComputerNameText(system), "OFFICE-PC");
    EXPECT_EQ(UserNameText(system), std::string(255, 'u'));
}

}  // namespace
}  // namespace kestro
