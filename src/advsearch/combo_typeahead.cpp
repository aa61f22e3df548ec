#include "advsearch/combo_typeahead.h"

#include <algorithm>

#include "common/ansi_text.h"
#include "common/text_case.h"

namespace kestro {

namespace {

// The bytes of the UTF-8 character starting at i; an ill-formed byte counts alone.
std::size_t CharBytes(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (i + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

// UTF-16 units of one character: two for those beyond the Basic Multilingual Plane (4 bytes).
int CharUnits(std::size_t bytes) { return bytes == 4 ? 2 : 1; }

int Utf16Length(std::string_view text) {
    int units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharBytes(text, i);
        units += CharUnits(n);
        i += n;
    }
    return units;
}

// The byte offset of a UTF-16 position; a position inside a surrogate pair moves after it, one past
// the end stops at the end.
std::size_t ByteOffset(std::string_view text, int units) {
    std::size_t i = 0;
    while (i < text.size() && units > 0) {
        const std::size_t n = CharBytes(text, i);
        units -= CharUnits(n);
        i += n;
    }
    return i;
}

// The text less its last character.
std::string WithoutLastChar(const std::string& text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += CharBytes(text, i)) last = i;
    return text.substr(0, last);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool Printable(char32_t key) {
    // 127 is what Ctrl+Backspace types: a control code, not a character to put in a name. The
    // surrogate codes never stand alone as characters.
    return key >= 32 && key != 127 && !(key >= 0xD800 && key <= 0xDFFF) && key <= 0x10FFFF;
}

}  // namespace

int FindEntryStartingWith(const std::vector<std::string>& entries, std::string_view prefix) {
    const std::string upperPrefix = UpperCaseText(prefix);
    const bool ascii = IsAscii(upperPrefix);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        if (entry.size() < upperPrefix.size()) continue;
        bool match = true;
        if (ascii) {
            // The common case, without a copy per entry: a byte of a character beyond ASCII never
            // equals an ASCII byte, and no Windows-1252 letter has an ASCII capital.
            for (std::size_t k = 0; k < upperPrefix.size() && match; ++k)
                match = UpperAsciiChar(entry[k]) == upperPrefix[k];
        } else {
            match = UpperCaseText(entry).compare(0, upperPrefix.size(), upperPrefix) == 0;
        }
        if (match) return static_cast<int>(i);
    }
    return -1;
}

TypeAheadResult AutoCompleteComboBox(const ComboEdit& box, const std::vector<std::string>& entries, char32_t key) {
    TypeAheadResult result;
    result.edit = box;
    const int length = Utf16Length(box.text);
    const int selStart = std::clamp(box.selStart, 0, length);
    const int selLength = std::clamp(box.selLength, 0, length - selStart);
    const std::string beforeSelection = box.text.substr(0, ByteOffset(box.text, selStart));

    if (key == kBackspaceKey) {
        result.edit.text = selLength > 0 ? beforeSelection : WithoutLastChar(box.text);
        result.edit.selStart = Utf16Length(result.edit.text);
        result.edit.selLength = 0;
        result.consumed = true;
        return result;
    }
    if (key == kEnterKey) {
        result.edit.selStart = length;
        result.edit.selLength = 0;
        result.consumed = true;
        return result;
    }
    if (!Printable(key)) return result;

    std::string typed = selLength > 0 ? beforeSelection : box.text;
    AppendUtf8(typed, key);
    const int typedUnits = Utf16Length(typed);
    result.consumed = true;
    result.matchedEntry = FindEntryStartingWith(entries, typed);
    if (result.matchedEntry < 0) {
        result.edit = {typed, typedUnits, 0};
        return result;
    }
    const std::string& entry = entries[static_cast<std::size_t>(result.matchedEntry)];
    const int entryUnits = Utf16Length(entry);
    result.edit = {entry, std::min(typedUnits, entryUnits), std::max(0, entryUnits - typedUnits)};
    return result;
}

bool MayLeaveCombo(std::string_view text, const std::vector<std::string>& entries) {
    if (text.empty()) return true;
    return std::find(entries.begin(), entries.end(), text) != entries.end();
}

}  // namespace kestro
