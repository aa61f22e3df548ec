/*
 * Sorts one search text into a UK postcode, sector or outward code, a US ZIP code, or address
 * words, and fills a SearchText with the parts each kind needs. The text is trimmed and
 * upper-cased once, and the UK postcode reader sees it first. ZIP checks run only on what that
 * reader rejects and only when there is no comma. Anything left is split into words at blanks and
 * commas.
 */
#include "search_text.h"

#include "common/uk_postcode.h"

namespace kestro::lookup {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!IsDigit(c)) return false;
    // An empty string counts as not all digits, so a length check is never passed by nothing.
    return !s.empty();
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // A comma separates words as a blank does, and only non-empty words are pushed, so "A,, B"
        // gives two words.
        if (IsBlank(c) || c == ',') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

SearchText ClassifySearch(std::string_view text) {
    SearchText result;
    const std::string upper = UpperAscii(Trim(text));
    // Text of blanks only stays Empty before any reader sees it.
    if (upper.empty()) return result;

    // Postcodes, sectors and outward codes are read as the local address data reads them.
    UkPostcodeSearch uk = ReadUkPostcodeSearch(upper);
    switch (uk.kind) {
    case UkPostcodeSearchKind::Postcode:
        result.kind = SearchKind::UkPostcode;
        result.premise = std::move(uk.premise);
        break;
    case UkPostcodeSearchKind::Sector:
        result.kind = SearchKind::UkSector;
        break;
    case UkPostcodeSearchKind::Outward:
        result.kind = SearchKind::UkOutward;
        break;
    case UkPostcodeSearchKind::None:
        break;
    }
    // Any UK kind returns here, so a text the UK reader accepts is never read as a ZIP code or as
    // words.
    if (result.kind != SearchKind::Empty) {
        result.code = std::move(uk.code);
        return result;
    }

    // A comma rules out a ZIP code, so such text always falls through to words.
    if (upper.find(',') == std::string::npos) {
        std::string compact;
        for (char c : upper)
            if (!IsBlank(c)) compact += c;
        // Blanks are dropped before counting, so "902 10" becomes the ZIP code 90210.
        if (compact.size() == 5 && AllDigits(compact)) {
            result.kind = SearchKind::UsZip;
            result.code = compact;
            return result;
        }
        std::string digits;
        for (char c : compact)
            if (c != '-') digits += c;
        const size_t dash = compact.find('-');
        // For "12345-6789", compact has 10 characters and digits has 9, the dash sits at 5, and
        // only one character was removed, giving code 12345 and zip4 6789; "123456789" passes too,
        // while "1234-56789" fails with its dash at 4.
        if (digits.size() == 9 && AllDigits(digits) && (dash == std::string::npos || dash == 5) &&
            compact.size() - digits.size() <= 1) {
            result.kind = SearchKind::UsZip;
            result.code = digits.substr(0, 5);
            result.zip4 = digits.substr(5);
            return result;
        }
    }
    result.words = SplitWords(upper);
    // A text of commas only leaves no words and stays Empty.
    result.kind = result.words.empty() ? SearchKind::Empty : SearchKind::Words;
    return result;
}

}  // namespace kestro::lookup
