/*
 * Gathers the first non-empty fields of a bar-separated list into one BR-separated string.
 */
#include "delivery/address_lines.h"

namespace kestro {

std::string GetXlines(std::string_view fields, int n) {
    std::string result;
    int taken = 0;
    std::size_t start = 0;
    // start may equal size() here, so a field that ends the string is still read; e.g. "a||b" with
    // n 2 gives "a<BR>b<BR>".
    while (taken < n && start <= fields.size()) {
        std::size_t end = fields.find('|', start);
        if (end == std::string_view::npos) end = fields.size();
        const std::string_view field = fields.substr(start, end - start);
        if (!field.empty()) {
            result.append(field).append("<BR>");
            ++taken;
        }
        start = end + 1;
    }
    return result;
}

}  // namespace kestro
