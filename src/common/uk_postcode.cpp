/*
 * Recognises UK postcodes and their parts in user text. The shape checks work on upper-case text
 * without blanks: IsUkOutwardCode reads the outward code, and IsCompactUkPostcode adds the inward
 * digit and two letters. LooksLikeUkPostcode and TidyPostcode accept any case, with blanks allowed
 * only before the inward code. ReadUkPostcodeSearch sorts a search text into a whole postcode, a
 * sector or an outward code.
 */
#include "common/uk_postcode.h"

#include "common/text_case.h"
#include "common/text_utils.h"

namespace kestro {

namespace {

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Unlike TrimBlanks, a blank here also covers TAB, CR and LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimAllBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (!IsBlank(c)) out += c;
    return out;
}

// Requires at least three characters; the blank goes before the last three, so "AB11JL" gives "AB1
// 1JL".
std::string Spaced(const std::string& compact) {
    return compact.substr(0, compact.size() - 3) + " " + compact.substr(compact.size() - 3);
}

// The first two words of s and whether there are more.
struct TwoWords {
    std::string_view first, second;
    // Every word is counted, not only the first two, so a third word shows as a count of 3.
    std::size_t count = 0;
};

TwoWords FirstTwoWords(std::string_view s) {
    TwoWords words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        // Only blanks were left, so the walk ends.
        if (i == start) break;
        if (words.count == 0) words.first = s.substr(start, i - start);
        if (words.count == 1) words.second = s.substr(start, i - start);
        ++words.count;
    }
    return words;
}

}  // namespace

bool IsUkOutwardCode(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && i < 2 && IsUpperLetter(s[i])) ++i;
    if (i == 0 || i >= s.size() || !IsDigit(s[i])) return false;
    ++i;
    if (i < s.size() && (IsDigit(s[i]) || IsUpperLetter(s[i]))) ++i;
    return i == s.size();
}

bool IsCompactUkPostcode(std::string_view s) {
    // An outward code of 2 to 4 characters plus the 3 inward characters gives 5 to 7.
    if (s.size() < 5 || s.size() > 7) return false;
    const std::string_view inward = s.substr(s.size() - 3);
    return IsDigit(inward[0]) && IsUpperLetter(inward[1]) && IsUpperLetter(inward[2]) &&
           IsUkOutwardCode(s.substr(0, s.size() - 3));
}

bool IsSpecialUkPostcode(std::string_view compact) {
    // Girobank's, and the overseas territories' in use: Ascension, St Helena, Tristan da Cunha, the
    // British Indian Ocean Territory, the British Antarctic Territory, the Falklands, Pitcairn, South
    // Georgia and the Turks and Caicos Islands.
    static constexpr std::string_view kSpecial[] = {"GIR0AA",  "ASCN1ZZ", "STHL1ZZ", "TDCU1ZZ", "BBND1ZZ",
                                                    "BIQQ1ZZ", "FIQQ1ZZ", "PCRN1ZZ", "SIQQ1ZZ", "TKCA1ZZ"};
    // Only an exact match on the compact upper-case form counts.
    for (const std::string_view special : kSpecial) {
        if (compact == special) return true;
    }
    return false;
}

bool LooksLikeUkPostcode(std::string_view text) {
    std::string compact;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            // Blanks only between the outward code and the three characters of the inward code.
            std::size_t end = i;
            while (end < text.size() && text[end] == ' ') ++end;
            // A blank at the start, or a run of blanks not followed by exactly three characters,
            // rejects the text. "AB1 1JL" passes; "AB 11JL" fails.
            if (i == 0 || text.size() - end != 3) return false;
            // Skips the whole run of blanks; the loop's ++i then lands on the first inward
            // character.
            i = end - 1;
            continue;
        }
        compact += UpperAsciiChar(c);
    }
    // GIR 0AA is accepted by name, since its outward part has no digit.
    return compact == "GIR0AA" || IsCompactUkPostcode(compact);
}

UkPostcodeSearch ReadUkPostcodeSearch(std::string_view text) {
    UkPostcodeSearch result;
    // The comma is searched for in the upper-cased copy, so both the head and the premise come out
    // in upper case.
    const std::string upper = UpperAscii(TrimAllBlanks(text));
    const std::size_t comma = upper.find(',');
    const std::string_view head = TrimAllBlanks(std::string_view(upper).substr(0, comma));
    // A postcode is at most 8 characters; a head much longer is none (and is not copied whole).
    if (head.size() > 64) return result;
    const std::string compact = WithoutBlanks(head);
    // A whole postcode is tried first, with or without its blank, and it is the only kind that may
    // carry a comma.
    if (IsCompactUkPostcode(compact)) {
        result.kind = UkPostcodeSearchKind::Postcode;
        result.code = Spaced(compact);
        if (comma != std::string::npos) result.premise = std::string(TrimAllBlanks(std::string_view(upper).substr(comma + 1)));
        return result;
    }
    // A comma after anything that is not a whole postcode gives kind None.
    if (comma != std::string::npos) return result;
    const TwoWords parts = FirstTwoWords(head);
    // A sector needs exactly two words: an outward code and one digit. "AB1 1" is a sector, while
    // "AB11" fails here and becomes the outward code AB11 below.
    if (parts.count == 2 && IsUkOutwardCode(parts.first) && parts.second.size() == 1 && IsDigit(parts.second[0])) {
        result.kind = UkPostcodeSearchKind::Sector;
        result.code = std::string(parts.first) + " " + std::string(parts.second);
        return result;
    }
    // The blanks are already removed, so "AB 1" also reads as the outward code AB1.
    if (IsUkOutwardCode(compact)) {
        result.kind = UkPostcodeSearchKind::Outward;
        result.code = compact;
    }
    return result;
}

std::string TidyPostcode(std::string_view text) {
    std::string trimmed(TrimBlanks(text));
    // Text not shaped like a postcode comes back trimmed of spaces only.
    if (!LooksLikeUkPostcode(trimmed)) return trimmed;
    std::string compact;
    for (char c : trimmed) {
        if (c != ' ') compact += UpperAsciiChar(c);
    }
    // LooksLikeUkPostcode has ensured at least five characters here, so cutting before the last
    // three stays in range.
    return compact.substr(0, compact.size() - 3) + " " + compact.substr(compact.size() - 3);
}

}  // namespace kestro
