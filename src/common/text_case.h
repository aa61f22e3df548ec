#pragma once
// Upper and lower case, in two strengths: the ASCII letters alone (names, keywords, codes, paths),
// and the letters of the Windows-1252 range as well (what the user reads and the window description
// compares: window texts, addresses, templates).
#include <string>
#include <string_view>

namespace kestro {

constexpr char UpperAsciiChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char LowerAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with its ASCII letters in upper (lower) case; every other byte stays as it is, so the
// bytes of UTF-8 characters beyond ASCII are untouched.
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);

// True when the texts are equal once their ASCII letters are in upper case.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);

// The text in upper case: ASCII letters and the letters of the Windows-1252 range (Latin-1
// letters, oe, s and z with caron, y with diaeresis). Other characters stay as they are.
std::string UpperCaseText(std::string_view utf8);

}  // namespace kestro
