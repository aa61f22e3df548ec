#include "localdata/postcode_text.h"

#include <vector>

#include "common/text_case.h"
#include "common/uk_postcode.h"

namespace kestro::localdata {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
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

std::string Spaced(const std::string& compact) {
    return compact.substr(0, compact.size() - 3) + " " + compact.substr(compact.size() - 3);
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::string NormalisePostcode(std::string_view text) {
    // A postcode is at most 8 characters; anything much longer is not one (and is not copied whole).
    if (text.size() > 64) return {};
    const std::string compact = WithoutBlanks(UpperAscii(text));
    return IsCompactUkPostcode(compact) ? Spaced(compact) : std::string();
}

PostcodeSearch ReadPostcodeSearch(std::string_view text) {
    PostcodeSearch result;
    const std::string upper = UpperAscii(Trim(text));
    const std::size_t comma = upper.find(',');
    const std::string_view head = Trim(std::string_view(upper).substr(0, comma));
    if (head.size() > 64) return result;
    const std::string compact = WithoutBlanks(head);
    if (IsCompactUkPostcode(compact)) {
        result.kind = PostcodeSearchKind::Postcode;
        result.code = Spaced(compact);
        if (comma != std::string::npos) result.premise = std::string(Trim(std::string_view(upper).substr(comma + 1)));
        return result;
    }
    if (comma != std::string::npos) return result;
    // A sector is written with its blank ("AB1 1"), and is looked for before the blanks go: without
    // it, "AB11" is the outward code AB11.
    const auto parts = Words(head);
    if (parts.size() == 2 && IsUkOutwardCode(parts[0]) && parts[1].size() == 1 && IsDigit(parts[1][0])) {
        result.kind = PostcodeSearchKind::Sector;
        result.code = std::string(parts[0]) + " " + std::string(parts[1]);
        return result;
    }
    if (IsUkOutwardCode(compact)) {
        result.kind = PostcodeSearchKind::Outward;
        result.code = compact;
    }
    return result;
}

}  // namespace kestro::localdata
