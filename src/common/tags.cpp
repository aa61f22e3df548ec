#include "common/tags.h"

#include <algorithm>
#include <cstring>

namespace kestro {

namespace {

// How common a character is in the texts the program reads (XML-like replies and files with English
// addresses): markup and blanks most, then lower-case letters, digits, upper-case letters least.
int Commonness(unsigned char c) {
    if (c == '<' || c == '>' || c == '/' || c == ' ') return 200;
    if (c >= 'a' && c <= 'z') {
        // English letter frequency, most common first.
        static const char kByFrequency[] = "etaoinsrhldcumfpgwybvkxjqz";
        return 180 - static_cast<int>(std::strchr(kByFrequency, c) - kByFrequency) * 2;
    }
    if (c >= '0' && c <= '9') return 110;
    if (c == '"' || c == '=' || c == ',' || c == '.' || c == '\r' || c == '\n' || c == '\t') return 100;
    if (c >= 'A' && c <= 'Z') return 60;
    return 40;
}

// Where the first occurrence of the needle starts in the haystack; npos when there is none.
std::size_t FindText(std::string_view hay, std::string_view needle) {
    const std::size_t n = needle.size();
    if (n == 0) return 0;
    if (n > hay.size()) return std::string_view::npos;
    const char* h = hay.data();
    const char* s = needle.data();
    const std::size_t lastStart = hay.size() - n;

    // Walking reads find their next element close by: try the first places one by one.
    constexpr std::size_t kNear = 32;
    const std::size_t nearLast = std::min(lastStart, kNear);
    for (std::size_t i = 0; i <= nearLast; ++i) {
        if (h[i] == s[0] && std::memcmp(h + i + 1, s + 1, n - 1) == 0) return i;
    }
    if (nearLast == lastStart) return std::string_view::npos;

    // Farther off: let memchr run ahead to each place of the needle's least common character, many
    // bytes at a time, and compare the whole needle only there. Markup characters such as "<" occur
    // every few bytes of a reply, so looking for them would stop far too often.
    std::size_t k = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (Commonness(c) < Commonness(static_cast<unsigned char>(s[k]))) k = i;
    }
    std::size_t start = nearLast + 1;
    while (start <= lastStart) {
        const void* hit = std::memchr(h + start + k, s[k], lastStart - start + 1);
        if (hit == nullptr) return std::string_view::npos;
        start = static_cast<std::size_t>(static_cast<const char*>(hit) - h) - k;
        if (std::memcmp(h + start, s, n) == 0) return start;
        ++start;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view ViewBetweenTags(std::string_view startTag, std::string_view& data, std::string_view endTag,
                                 bool consume) {
    if (data.empty()) return {};
    const std::size_t start = FindText(data, startTag);
    if (start == std::string_view::npos) return {};
    const std::string_view remainder = data.substr(start + startTag.size());
    const std::size_t end = FindText(remainder, endTag);
    if (end == std::string_view::npos) {
        if (consume) data = data.substr(data.size());
        return remainder;
    }
    if (consume) data = remainder.substr(end + endTag.size());
    return remainder.substr(0, end);
}

std::string GetBetweenTags(std::string_view startTag, std::string_view& data, std::string_view endTag,
                           bool consume, std::string_view defaultValue) {
    if (data.empty()) return {};
    const std::string_view value = ViewBetweenTags(startTag, data, endTag, consume);
    return std::string(value.empty() ? defaultValue : value);
}

std::string GetBetweenTags(std::string_view startTag, std::string& data, std::string_view endTag,
                           bool consume, std::string_view defaultValue) {
    std::string_view view = data;
    std::string value = GetBetweenTags(startTag, view, endTag, consume, defaultValue);
    if (consume) data.erase(0, data.size() - view.size());
    return value;
}

std::string GetBetweenTags(std::string_view startTag, std::string_view data, std::string_view endTag) {
    return GetBetweenTags(startTag, data, endTag, false, {});
}

std::string StartTag(std::string_view name) { return "<" + std::string(name) + ">"; }

std::string EndTag(std::string_view name) { return "</" + std::string(name) + ">"; }

std::string ElementValue(std::string_view data, std::string_view name) {
    return GetBetweenTags(StartTag(name), data, EndTag(name));
}

std::string AttributeValue(std::string_view data, std::string_view name) {
    return GetBetweenTags(std::string(name) + "=\"", data, "\"");
}

bool HoldsTagCharacters(std::string_view value) { return value.find_first_of("<>") != std::string_view::npos; }

void ElementFile::Add(std::string_view name, std::string_view value) {
    if (HoldsTagCharacters(value)) {
        refused_.emplace_back(name);
        return;
    }
    lines_ += indent_ + StartTag(name);
    lines_ += value;
    lines_ += EndTag(name) + "\r\n";
}

std::string ElementFile::Text() const { return StartTag(root_) + "\r\n" + lines_ + EndTag(root_) + "\r\n"; }

}  // namespace kestro
