/*
 * Checks the number helpers. WholeNumber takes only a whole text, optionally signed, with a
 * fraction it rounds half to even and a range it must fall in; WholeNumber32 and WholeNumber16 are
 * its sized forms. LeadingNumber32 and NumericValue read only what begins a text, and CleanNumber
 * strips everything but digits, point and minus. The tests also cover the two number formats and
 * BooleanValue, and each table case is named in its failure message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "common/numbers.h"

namespace kestro {
namespace {

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -1.5 gives -2 and .5 gives 0;
// anything above or below a half rounds the usual way. Blanks and TABs may only surround the
// number, and a value past -100 or 100, or too long to hold, gives no value.
TEST(WholeNumber, ReadsWholeTextsAndRoundsHalvesToEven) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"plain", "42", 42},
        {"blanks and TABs around", " \t-17 \t", -17},
        {"plus sign", "+8", 8},
        {"half rounds to even, down", "2.5", 2},
        {"half rounds to even, up", "3.5", 4},
        {"more than half rounds up", "2.51", 3},
        {"less than half rounds down", "2.4999", 2},
        {"fraction only", ".5", 0},
        {"negative half", "-1.5", -2},
        {"empty", "", std::nullopt},
        {"blanks only", "   ", std::nullopt},
        {"sign only", "-", std::nullopt},
        {"point only", ".", std::nullopt},
        {"trailing text", "12abc", std::nullopt},
        {"blank inside", "1 2", std::nullopt},
        {"above the range", "101", std::nullopt},
        {"below the range", "-101", std::nullopt},
        {"far too long", "99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text, -100, 100), c.value) << c.name;
}

// The bounds are those of the type: 2147483648 is one past INT32_MAX and is refused, while
// -2147483648 fits.
TEST(WholeNumber, SizedVariantsKeepToTheirTypes) {
    EXPECT_EQ(WholeNumber32("2147483647"), INT32_MAX);
    EXPECT_EQ(WholeNumber32("2147483648"), std::nullopt);
    EXPECT_EQ(WholeNumber32("-2147483648"), INT32_MIN);
    EXPECT_EQ(WholeNumber16("32767"), INT16_MAX);
    EXPECT_EQ(WholeNumber16("32768"), std::nullopt);
}

TEST(LeadingNumber32, ReadsTheDigitsAtTheStart) {
    EXPECT_EQ(LeadingNumber32("  42abc"), 42);
    EXPECT_EQ(LeadingNumber32("-7 items"), -7);
    EXPECT_EQ(LeadingNumber32("abc"), 0);
    EXPECT_EQ(LeadingNumber32(""), 0);
    EXPECT_EQ(LeadingNumber32("3.9"), 3);
    EXPECT_EQ(LeadingNumber32("99999999999"), INT32_MAX);
}

// Dropping the other characters turns 1,234.5 into 1234.5 and V 2.25 into 2.25; what remains must
// still read as a number, so 1.2.3 and 5- give 0.
TEST(CleanNumber, KeepsOnlyDigitsPointAndMinus) {
    EXPECT_DOUBLE_EQ(CleanNumber("1,234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(CleanNumber("V 2.25"), 2.25);
    EXPECT_DOUBLE_EQ(CleanNumber("-3"), -3.0);
    EXPECT_DOUBLE_EQ(CleanNumber("none"), 0.0);
    EXPECT_DOUBLE_EQ(CleanNumber("1.2.3"), 0.0);
    EXPECT_DOUBLE_EQ(CleanNumber("5-"), 0.0);
}

TEST(NumericValue, ReadsTheNumberAtTheStartOfAText) {
    EXPECT_DOUBLE_EQ(NumericValue("  12.5xyz"), 12.5);
    EXPECT_DOUBLE_EQ(NumericValue("\t-3"), -3.0);
    EXPECT_DOUBLE_EQ(NumericValue("+4.25"), 4.25);
    EXPECT_DOUBLE_EQ(NumericValue("7."), 7.0);
    EXPECT_DOUBLE_EQ(NumericValue(".5"), 0.5);
    EXPECT_DOUBLE_EQ(NumericValue("1,5"), 1.0);  // a comma is no decimal separator, whatever the locale
    EXPECT_DOUBLE_EQ(NumericValue("fast"), 0.0);
    EXPECT_DOUBLE_EQ(NumericValue(""), 0.0);
}

// -0.00001 rounds to zero and prints without its minus sign; ShortestDecimal drops trailing zeros,
// and the point with them when nothing follows it.
TEST(NumberTexts, VersionHasFourDecimalsAndShortestDecimalNoSpareDigits) {
    EXPECT_EQ(FormatVersion(2.5), "2.5000");
    EXPECT_EQ(FormatVersion(3.01), "3.0100");
    EXPECT_EQ(FormatVersion(-0.00001), "0.0000");
    EXPECT_EQ(ShortestDecimal(3.01), "3.01");
    EXPECT_EQ(ShortestDecimal(2.0702), "2.0702");
    EXPECT_EQ(ShortestDecimal(12), "12");
    EXPECT_EQ(ShortestDecimal(0), "0");
    EXPECT_EQ(ShortestDecimal(-1.5), "-1.5");
}

// One reading of a stored yes/no for the registry and HotKey.xml alike: words in any case, or any
// number, non-zero being yes.
TEST(BooleanValue, ReadsTrueFalseAndNumbers) {
    // Besides the words, only a plain decimal with an optional sign counts as a number. An
    // exponent, a hexadecimal prefix or trailing text makes the text no number and so false, and
    // so does -0.00, which is zero.
    const struct {
        const char* name;
        const char* text;
        bool value;
    } cases[] = {
        {"True", "True", true},
        {"true in lower case", "true", true},
        {"TRUE with blanks and a TAB around", " \tTRUE ", true},
        {"False", "False", false},
        {"one", "1", true},
        {"minus one", "-1", true},
        {"plus two", "+2", true},
        {"a decimal number", "1.5", true},
        {"a fraction alone", ".5", true},
        {"a small fraction", "0.01", true},
        {"zero", "0", false},
        {"zero with decimals", "-0.00", false},
        {"blanks around a one", " 1 ", true},
        {"empty", "", false},
        {"blanks only", "   ", false},
        {"a sign alone", "-", false},
        {"a point alone", ".", false},
        {"two points", "1.2.3", false},
        {"a number with a word after it", "1 yes", false},
        {"an exponent", "1e3", false},
        {"hexadecimal", "0x1A", false},
        {"not a number", "nan", false},
        {"yes", "yes", false},
        {"Truee", "Truee", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BooleanValue(c.text), c.value) << c.name;
}

}  // namespace
}  // namespace kestro
