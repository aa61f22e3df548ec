/*
 * Turns text into numbers and numbers into text. The parsers walk the characters by hand.
 * WholeNumber is the strict one, checking the whole text and a range, and WholeNumber32 and
 * WholeNumber16 only narrow its result. The other readers stand alone and are lenient in different
 * ways, and the formatters build their text with snprintf or digit by digit.
 */
#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text_case.h"

namespace kestro {

std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t minimum, std::int64_t maximum) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // Blanks and TABs are trimmed at both ends first, so " 12 " parses while "1 2" later fails the
    // end-of-text check.
    text = text.substr(i, end - i);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    std::size_t pos = 0;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        pos = 1;
    }
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
        if (value > (std::int64_t{1} << 40)) return std::nullopt;  // far beyond any range asked for
        value = value * 10 + (text[pos] - '0');
    }
    bool roundUp = false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t fractionStart = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        const std::string_view fraction = text.substr(fractionStart, pos - fractionStart);
        digits += fraction.size();
        // Half to even: "2.5" gives 2, "3.5" gives 4, "2.51" gives 3 and "2.4" stays 2. The sign
        // is applied afterwards, so "-2.5" gives -2.
        if (!fraction.empty() && fraction[0] >= '5') {
            const bool exactHalf =
                fraction[0] == '5' && fraction.find_first_not_of('0', 1) == std::string_view::npos;
            roundUp = !exactHalf || (value % 2 == 1);
        }
    }
    // A text with no digit on either side of the point, such as "-" or ".", fails here, and so
    // does any trailing character; ".5" passes and gives 0.
    if (digits == 0 || pos != text.size()) return std::nullopt;
    if (roundUp) ++value;
    if (negative) value = -value;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::optional<std::int32_t> WholeNumber32(std::string_view text) {
    // The range check inside WholeNumber makes the narrowing cast below exact.
    const auto v = WholeNumber(text, INT32_MIN, INT32_MAX);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::int16_t> WholeNumber16(std::string_view text) {
    const auto v = WholeNumber(text, INT16_MIN, INT16_MAX);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

bool BooleanValue(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (end > first && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    text = text.substr(first, end - first);
    if (EqualsAsciiNoCase(text, "True")) return true;
    if (EqualsAsciiNoCase(text, "False")) return false;
    // A number is yes when any digit is not zero: "0.0" and "-0" are no, "-1" and "0.5" are yes,
    // and a second point or any other character makes it no.
    std::size_t pos = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = false;
    bool nonZero = false;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            digits = true;
            nonZero = nonZero || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits && nonZero;
}

std::int32_t LeadingNumber32(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // A positive overflow stops at INT32_MAX, so "99999999999" gives 2147483647.
        if (value > INT32_MAX) {
            value = INT32_MAX;
            if (!negative) break;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

double CleanNumber(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // Digits, points and minus signs are kept wherever they stand, so "1-2" keeps all three;
        // strtod then stops before the end and the result is 0.
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') kept += c;
    }
    if (kept.empty()) return 0.0;
    char* end = nullptr;
    const double value = std::strtod(kept.c_str(), &end);
    if (end != kept.c_str() + kept.size() || !std::isfinite(value)) return 0.0;
    return value;
}

std::string FormatVersion(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    // A small negative value such as -0.00001 rounds to "-0.0000", which is written without its
    // sign.
    if (text == "-0.0000") text = "0.0000";
    return text;
}

double NumericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0.0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10.0 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 1.0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            scale /= 10.0;
            value += (text[i] - '0') * scale;
        }
    }
    return negative ? -value : value;
}

std::string ShortestDecimal(double value) {
    char buffer[64];
    // Fifteen significant digits hide the last bits of the binary value, so 3.01 prints as 3.01
    // and 12.0 as 12.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string WithThousands(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: for 1750000
        // (seven digits) that is before the second and the fifth, giving "1,750,000".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace kestro
