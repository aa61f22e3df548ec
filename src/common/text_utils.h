#pragma once
// Small text helpers the logs and the other parts lean on. Texts are UTF-8; widths count
// characters, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

// The case helpers live in text_case.h, included here for the many callers that use both.
#include "common/text_case.h"

namespace kestro {

// Makes a message fit on one log line: cuts after its last character of code 33 or more,
// turns each CR into "," and every other control character into a blank, trims blanks on both
// ends and drops one trailing ",". Two CR LF-ended lines become "first, second".
std::string CleanLogText(std::string_view text);

// The first count characters of the text (all of it when shorter).
std::string FirstChars(std::string_view text, int count);

// The first width characters of the text, filled on the right with fill up to width.
std::string PadToWidth(std::string_view text, int width, char32_t fill = U' ');

// The text without its leading and trailing blanks (spaces).
inline std::string_view TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return text.substr(first, end - first);
}

// The text without characters whose code is below 32.
std::string RemoveControlChars(std::string_view text);

// The text after the first startTag up to the next endTag (to the end when there is none); empty
// when startTag is absent, and defaultText when the result would be empty. With removeFlag set,
// text is shortened to what follows that endTag (nothing when there was none); it stays as it was
// when startTag is absent.
std::string TextBetween(std::string_view startTag, std::string& text, std::string_view endTag,
                        bool removeFlag, std::string_view defaultText);
// The same without consuming the text.
std::string TextBetween(std::string_view startTag, std::string_view text, std::string_view endTag,
                        std::string_view defaultText = {});

// The text before the first separator; empty when there is none. With removeFlag set and the
// separator found, text keeps only what follows the separator.
std::string TakeBefore(std::string& text, std::string_view separator, bool removeFlag);

// The text with every occurrence of `from` (not empty) replaced by `to`, left to right; what `to`
// brings in is not looked at again. Linear in the text, however many occurrences.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Each character below 32 made harmless for a one-line, TAB-separated log field: CR becomes ","
// and every other control character (LF, TAB...) a blank. Nothing is trimmed.
std::string OneLineField(std::string_view text);

}  // namespace kestro
