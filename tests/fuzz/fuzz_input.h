#pragma once
// Helpers the harnesses share: splitting one input into several texts, and the tag reading by its
// written rules alone (std::string_view::find), against which the program's own readers are checked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::fuzz {

// The input cut at each zero byte into at most `most` texts (the last keeps the rest, zero bytes and
// all); missing texts are empty, so the result always holds `most` texts.
inline std::vector<std::string> SplitInput(std::string_view input, std::size_t most) {
    std::vector<std::string> parts;
    while (parts.size() + 1 < most) {
        const std::size_t zero = input.find('\0');
        if (zero == std::string_view::npos) break;
        parts.emplace_back(input.substr(0, zero));
        input.remove_prefix(zero + 1);
    }
    parts.emplace_back(input);
    parts.resize(most);
    return parts;
}

// The value between the markers as the tag reader's rules say (common/tags.h), written the plainest
// way: empty data gives empty, no start marker gives empty, a missing end marker runs to the end
// (and consume then leaves nothing), otherwise consume drops everything up to the end marker.
inline std::string_view PlainBetweenTags(std::string_view startTag, std::string_view& data, std::string_view endTag,
                                         bool consume) {
    if (data.empty()) return {};
    const std::size_t start = data.find(startTag);
    if (start == std::string_view::npos) return {};
    const std::string_view rest = data.substr(start + startTag.size());
    const std::size_t end = rest.find(endTag);
    if (end == std::string_view::npos) {
        if (consume) data = {};
        return rest;
    }
    if (consume) data = rest.substr(end + endTag.size());
    return rest.substr(0, end);
}

inline std::string PlainElement(std::string_view data, std::string_view name) {
    return std::string(PlainBetweenTags("<" + std::string(name) + ">", data, "</" + std::string(name) + ">", false));
}

}  // namespace kestro::fuzz
