#pragma once
// The XML replies of the lookup service: tags one after another, each on a line of its own, inside
// <Reply>. Values go in as they are (the client decodes no entities); a "<" or ">" would cut a value
// short or forge a tag, so they never get into a reply.
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup_service.h"

namespace kestro::lookup {

// The value without "<" and ">".
std::string Clean(std::string_view value);

// Appends the value without "<" and ">" (see Clean).
inline void AppendClean(std::string& out, std::string_view value) {
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '<' && value[i] != '>') continue;
        out.append(value.data() + start, i - start);
        start = i + 1;
    }
    out.append(value.data() + start, value.size() - start);
}

// A value the client unscrambles ("" when the text can't be scrambled).
std::string Scrambled(std::string_view plain);

class Xml {
public:
    Xml() = default;
    // reserve: the expected length of the text, so that it grows at most once or twice.
    explicit Xml(size_t reserve) { text_.reserve(reserve); }
    Xml& Add(const char* tag, std::string_view value) {
        text_ += '<';
        text_ += tag;
        text_ += '>';
        AppendClean(text_, value);
        text_ += "</";
        text_ += tag;
        text_ += ">\r\n";
        return *this;
    }
    Xml& Add(const char* tag, std::int64_t value) { return Add(tag, std::to_string(value)); }
    Xml& Raw(std::string_view text) {
        text_ += text;
        return *this;
    }
    const std::string& Text() const { return text_; }
    // The text inside <Reply>, with the XML declaration before it.
    ServiceReply Reply() const;

private:
    std::string text_;
};

}  // namespace kestro::lookup
