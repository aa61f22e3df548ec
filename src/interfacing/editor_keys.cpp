/*
 * Converts key strings between the editor's form and the stored form: KeysForEditor spells the
 * signs +, ^ and % as {shift}, {ctrl} and {alt}, and KeysForStorage turns those names back and
 * writes a comma as {comma}. Both walk the text one character at a time and copy each brace group
 * whole, so a key name inside braces is never rewritten.
 */
#include "interfacing/editor_keys.h"

#include "common/text_case.h"

namespace kestro {

namespace {

// The length of the brace group that begins at i ("{}}" is the group of a closing brace); up to the
// end of the text when it is never closed.
std::size_t BraceGroupLength(std::string_view text, std::size_t i) {
    // Checked first: searching for '}' from i + 1 would stop at the group's first closing brace
    // and give "{}".
    if (text.compare(i, 3, "{}}") == 0) return 3;
    const std::size_t close = text.find('}', i + 1);
    // For "ab{x" at i = 2 this gives 2: the rest of the text.
    return close == std::string_view::npos ? text.size() - i : close - i + 1;
}

}  // namespace

std::string KeysForEditor(std::string_view stored) {
    std::string shown;
    for (std::size_t i = 0; i < stored.size();) {
        const char c = stored[i];
        if (c == '{') {
            const std::size_t n = BraceGroupLength(stored, i);
            shown.append(stored.substr(i, n));
            i += n;
            continue;
        }
        if (c == '+') {
            shown += "{shift}";
        } else if (c == '^') {
            shown += "{ctrl}";
        } else if (c == '%') {
            shown += "{alt}";
        } else {
            shown += c;
        }
        ++i;
    }
    return shown;
}

std::string KeysForStorage(std::string_view shown) {
    std::string stored;
    for (std::size_t i = 0; i < shown.size();) {
        const char c = shown[i];
        if (c == '{') {
            const std::size_t n = BraceGroupLength(shown, i);
            // Compared in lower case, so "{Shift}" is stored as "+"; other groups are copied as
            // typed.
            const std::string group = LowerAscii(shown.substr(i, n));
            if (group == "{shift}") {
                stored += '+';
            } else if (group == "{ctrl}") {
                stored += '^';
            } else if (group == "{alt}") {
                stored += '%';
            } else {
                stored.append(shown.substr(i, n));
            }
            i += n;
            continue;
        }
        if (c == ',') {
            stored += "{comma}";
        } else {
            stored += c;
        }
        ++i;
    }
    return stored;
}

}  // namespace kestro
