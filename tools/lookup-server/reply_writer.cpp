/*
 * Implements the out-of-line parts of the reply writer: it strips "<" and ">" from values,
 * scrambles a value for the client, and wraps the gathered tags in the XML declaration and a
 * <Reply> element.
 */
#include "reply_writer.h"

#include "server/scramble.h"

namespace kestro::lookup {

std::string Clean(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '<' && c != '>') out += c;
    return out;
}

std::string Scrambled(std::string_view plain) {
    const auto r = EncodeString(plain);
    return r.ok ? r.text : std::string();
}

ServiceReply Xml::Reply() const {
    static const std::string_view head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Reply>\r\n";
    static const std::string_view tail = "</Reply>\r\n";
    ServiceReply r;
    // Reserving the exact final length means the three appends never reallocate.
    r.body.reserve(head.size() + text_.size() + tail.size());
    r.body.append(head).append(text_).append(tail);
    return r;
}

}  // namespace kestro::lookup
