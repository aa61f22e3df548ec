#include "lookup/postcode_slips.h"

#include "common/text_case.h"
#include "common/uk_postcode.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kestro {

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The character as a letter of a postcode, reading a zero as O and a one as I.
std::optional<char> AsLetter(char c) {
    if (IsUpper(c) || IsLower(c)) return Upper(c);
    if (c == '0') return 'O';
    if (c == '1') return 'I';
    return std::nullopt;
}

// The character as a digit of a postcode, reading O as zero and I or a small l as one. A capital L
// stays a letter: it doesn't look like a one.
std::optional<char> AsDigit(char c) {
    if (IsDigit(c)) return c;
    if (c == 'O' || c == 'o') return '0';
    if (c == 'I' || c == 'i' || c == 'l') return '1';
    return std::nullopt;
}

// The character as the pattern wants it ('A' a letter, '9' a digit); exact when nothing was read
// differently (small letters count as exact).
struct Read {
    std::string text;
    int slips = 0;  // characters read as the other kind
    bool exact() const { return slips == 0; }
};

std::optional<Read> ReadAs(std::string_view chars, std::string_view pattern) {
    if (chars.size() != pattern.size()) return std::nullopt;
    Read read;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char c = chars[i];
        const auto got = pattern[i] == 'A' ? AsLetter(c) : AsDigit(c);
        if (!got) return std::nullopt;
        const bool same = pattern[i] == 'A' ? (IsUpper(c) || IsLower(c)) : IsDigit(c);
        if (!same) ++read.slips;
        read.text += *got;
    }
    return read;
}

// The outward code's one reading: the format it matches as typed, else the one format it matches
// with slips read differently; nothing when none or more than one fits.
std::optional<Read> ReadOutward(std::string_view chars) {
    static constexpr std::array<std::string_view, 6> kFormats = {"A9", "A99", "AA9", "AA99", "A9A", "AA9A"};
    std::vector<Read> exact, corrected;
    for (const auto format : kFormats) {
        if (auto read = ReadAs(chars, format)) (read->exact() ? exact : corrected).push_back(std::move(*read));
    }
    if (exact.size() == 1) return exact[0];
    if (!exact.empty()) return std::nullopt;
    if (corrected.size() == 1) return corrected[0];
    return std::nullopt;
}

}  // namespace

PostcodeSearchText CorrectPostcodeSlips(std::string_view typed) {
    PostcodeSearchText result{std::string(typed), ""};
    const std::size_t comma = typed.find(',');
    std::string_view part = typed.substr(0, comma);
    const std::string_view rest = comma == std::string_view::npos ? std::string_view() : typed.substr(comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.size() < 5 || part.size() > 12) return result;  // room for a few blanks too many

    // One token, or two with the second the three characters of the inward code.
    std::string chars;
    std::size_t tokens = 0;
    std::size_t lastToken = 0;
    bool inToken = false;
    for (const char c : part) {
        if (c == ' ') {
            inToken = false;
            continue;
        }
        if (!inToken) {
            ++tokens;
            lastToken = 0;
        }
        inToken = true;
        ++lastToken;
        chars += c;
    }
    if (tokens > 2 || (tokens == 2 && lastToken != 3)) return result;
    if (chars.size() < 5 || chars.size() > 7) return result;
    // A real postcode of its own shape is no slip: GIR 0AA would read as G1R 0AA.
    if (IsSpecialUkPostcode(UpperAscii(chars))) return result;
    // Digits alone are a ZIP code or a number; letters alone are a word ("Poole" would read as
    // P0 0LE). A postcode has both.
    if (chars.find_first_not_of("0123456789") == std::string::npos) return result;
    if (chars.find_first_of("0123456789") == std::string::npos) return result;

    const auto inward = ReadAs(std::string_view(chars).substr(chars.size() - 3), "9AA");
    const auto outward = ReadOutward(std::string_view(chars).substr(0, chars.size() - 3));
    // More than two characters read the other way round is a guess, not a slip.
    if (!inward || !outward || inward->slips + outward->slips > 2) return result;
    const std::string postcode = outward->text + " " + inward->text;
    if (postcode == part) return result;
    result.postcode = postcode;
    result.text = postcode + std::string(rest);
    return result;
}

}  // namespace kestro
