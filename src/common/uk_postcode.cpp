#include "common/uk_postcode.h"

#include "common/text_case.h"
#include "common/text_utils.h"

namespace kestro {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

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
    if (compact == "GIR0AA") return true;
    if (compact.size() < 5 || compact.size() > 7) return false;
    const std::string_view inward = std::string_view(compact).substr(compact.size() - 3);
    if (!IsDigit(inward[0]) || !IsAsciiLetter(inward[1]) || !IsAsciiLetter(inward[2])) return false;
    const std::string_view outward = std::string_view(compact).substr(0, compact.size() - 3);
    // One or two letters, a digit, then perhaps a digit or a letter.
    std::size_t i = 0;
    while (i < outward.size() && i < 2 && IsAsciiLetter(outward[i])) ++i;
    if (i == 0 || i >= outward.size() || !IsDigit(outward[i])) return false;
    ++i;
    if (i < outward.size() && (IsDigit(outward[i]) || IsAsciiLetter(outward[i]))) ++i;
    return i == outward.size();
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
