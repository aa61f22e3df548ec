/*
 * Byte-level helpers that turn text into log fields and take pieces out of it. CleanLogText builds
 * on OneLineField, and PadToWidth builds on FirstChars. The TextBetween pair wraps ViewBetweenTags
 * and puts a default in place of an empty result.
 */
#include "common/text_utils.h"

#include "common/ansi_text.h"
#include "common/tags.h"

namespace kestro {

std::string CleanLogText(std::string_view text) {
    // Bytes of 33 or more include every byte of a multi-byte UTF-8 character, so working on bytes
    // keeps such characters whole.
    size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) < 33) --end;
    // Trailing bytes below 33 go before OneLineField runs. For example, "first\r\nsecond\r\n"
    // first becomes "first\r\nsecond" and then "first, second".
    std::string out = OneLineField(text.substr(0, end));
    const size_t first = out.find_first_not_of(' ');
    // A text made only of blanks and control characters gives the empty text.
    if (first == std::string::npos) return {};
    out.erase(0, first);
    out.erase(out.find_last_not_of(' ') + 1);
    // Only one trailing comma is dropped; any blank before it stays.
    if (!out.empty() && out.back() == ',') out.pop_back();
    return out;
}

std::string FirstChars(std::string_view text, int count) {
    // Walks the UTF-8 lead bytes so that the characters kept are the original bytes.
    if (count <= 0) return {};
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, and every other byte starts one. Once
        // count characters are seen, the next start byte marks the cut: "héllo" with count 2 gives
        // "hé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

std::string PadToWidth(std::string_view text, int width, char32_t fill) {
    std::string out = FirstChars(text, width);
    // Counts the characters kept and appends fill until width is reached. A width of 0 or less
    // gives the empty text.
    for (auto n = static_cast<int>(Utf8CodePoints(out).size()); n < width; ++n) AppendUtf8(out, fill);
    return out;
}

std::string RemoveControlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // DEL (127) and every byte of a multi-byte UTF-8 character are 32 or more, so they are
        // kept.
        if (static_cast<unsigned char>(c) >= 32) out.push_back(c);
    }
    return out;
}

// The file reader differs from the reply reader in one rule only: empty text gives the default.
std::string TextBetween(std::string_view startTag, std::string& text, std::string_view endTag,
                        bool removeFlag, std::string_view defaultText) {
    std::string_view rest = text;
    std::string result(ViewBetweenTags(startTag, rest, endTag, removeFlag));
    // The view shrank by exactly what was consumed. Erasing that many leading bytes keeps the
    // string in step with it.
    if (removeFlag) text.erase(0, text.size() - rest.size());
    // The default is applied after consuming, so the text is shortened even when the default is
    // returned.
    if (result.empty()) result = std::string(defaultText);
    return result;
}

std::string TextBetween(std::string_view startTag, std::string_view text, std::string_view endTag,
                        std::string_view defaultText) {
    std::string result(ViewBetweenTags(startTag, text, endTag, false));
    if (result.empty()) result = std::string(defaultText);
    return result;
}

std::string TakeBefore(std::string& text, std::string_view separator, bool removeFlag) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return {};
    std::string before = text.substr(0, at);
    if (removeFlag) text.erase(0, at + separator.size());
    return before;
}

std::string OneLineField(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // CR is handled before the general rule, so "a\r\nb" reads "a, b".
        if (u == 13) {
            c = ',';
        } else if (u < 32) {
            c = ' ';
        }
    }
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every place, so the text comes back unchanged.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    // Each search starts after the last match, so text brought in by `to` is never searched. For
    // example, "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t pos; (pos = text.find(from, done)) != std::string_view::npos; done = pos + from.size()) {
        out.append(text, done, pos - done);
        out.append(to);
    }
    out.append(text, done);
    return out;
}

}  // namespace kestro
