#include "interfacing/key_strings.h"

#include "common/text_case.h"

namespace kestro {

namespace {

// Replaces every occurrence of a key name in braces, without regard to case.
std::string ReplaceKeyName(std::string_view text, std::string_view braced, std::string_view replacement) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{' && i + braced.size() <= text.size() &&
            EqualsAsciiNoCase(text.substr(i, braced.size()), braced)) {
            out += replacement;
            i += braced.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

std::string EscapeForSendKeys(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '+':
            case '^':
            case '%':
            case '~':
            case '(':
            case ')':
            case '{':
            case '}':
                out += '{';
                out += c;
                out += '}';
                break;
            default: out += c;
        }
    }
    return out;
}

std::string ConvertKeyString(std::string_view keys) {
    return ReplaceKeyName(ReplaceKeyName(keys, "{comma}", ","), "{space}", " ");
}

std::string KeyStringAsText(std::string_view keys) {
    std::string text =
        ReplaceKeyName(ReplaceKeyName(ConvertKeyString(keys), "{enter}", "\r\n"), "{tab}", "\t");
    std::string out;
    for (char c : text) {
        if (c == '~')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

// A text as a key sequence that types it: escaped, with line ends as Enter and TABs as Tab.
std::string TextAsKeys(std::string_view text) {
    std::string keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            keys += "{enter}";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            keys += "{enter}";
        } else if (c == '\t') {
            keys += "{tab}";
        } else {
            keys += EscapeForSendKeys(std::string_view(&c, 1));
        }
    }
    return keys;
}

std::optional<std::string> KeyStringAsPlainText(std::string_view keys) {
    const std::string converted = ConvertKeyString(keys);
    std::string text;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        const char c = converted[i];
        if (static_cast<unsigned char>(c) < 32 || c == 127) return std::nullopt;
        switch (c) {
            case '+':
            case '^':
            case '%':
            case '~':
            case '(': return std::nullopt;
            case '{': {
                // One character in braces types that character; anything else names a key or
                // repeats one.
                const std::size_t close = converted.find('}', i + 2);
                if (close != i + 2) return std::nullopt;
                const char literal = converted[i + 1];
                if (static_cast<unsigned char>(literal) < 32 || literal == 127 || literal == '~') return std::nullopt;
                text += literal;
                i = close;
                break;
            }
            default: text += c;
        }
    }
    return OnOneLine(text) == text ? std::optional<std::string>(text) : std::nullopt;
}

std::string OnOneLine(std::string_view text) {
    std::string out;
    bool broken = false;  // a line break or control character since the last character kept
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        bool control = c < 32 || c == 127;
        if (c == 0xC2 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            control = next >= 0x80 && next <= 0x9F;  // C1, NEL among them
            length = 2;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const unsigned char last = static_cast<unsigned char>(text[i + 2]);
            control = last == 0xA8 || last == 0xA9;  // U+2028 line separator, U+2029 paragraph separator
            length = 3;
        }
        if (control) {
            broken = true;
        } else {
            if (broken && !out.empty()) out += ' ';
            broken = false;
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace kestro
