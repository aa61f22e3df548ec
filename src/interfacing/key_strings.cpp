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

}  // namespace kestro
