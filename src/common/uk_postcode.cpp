#include "common/uk_postcode.h"

#include "common/text_case.h"
#include "common/text_utils.h"

namespace kestro {

namespace {

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    if (s.size() < 5 || s.size() > 7) return false;
    const std::string_view inward = s.substr(s.size() - 3);
    return IsDigit(inward[0]) && IsUpperLetter(inward[1]) && IsUpperLetter(inward[2]) &&
           IsUkOutwardCode(s.substr(0, s.size() - 3));
}

bool LooksLikeUkPostcode(std::string_view text) {
    std::string compact;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            // Blanks only between the outward code and the three characters of the inward code.
            std::size_t end = i;
            while (end < text.size() && text[end] == ' ') ++end;
            if (i == 0 || text.size() - end != 3) return false;
            i = end - 1;
            continue;
        }
        compact += UpperAsciiChar(c);
    }
    return compact == "GIR0AA" || IsCompactUkPostcode(compact);
}

std::string TidyPostcode(std::string_view text) {
    std::string trimmed(TrimBlanks(text));
    if (!LooksLikeUkPostcode(trimmed)) return trimmed;
    std::string compact;
    for (char c : trimmed) {
        if (c != ' ') compact += UpperAsciiChar(c);
    }
    return compact.substr(0, compact.size() - 3) + " " + compact.substr(compact.size() - 3);
}

}  // namespace kestro
