#include "localdata/postcode_text.h"

#include "common/text_case.h"

namespace kestro::localdata {

std::string NormalisePostcode(std::string_view text) {
    // A postcode is at most 8 characters; anything much longer is not one (and is not copied whole).
    if (text.size() > 64) return {};
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += UpperAsciiChar(c);
    if (!IsCompactUkPostcode(compact)) return {};
    return compact.substr(0, compact.size() - 3) + " " + compact.substr(compact.size() - 3);
}

}  // namespace kestro::localdata
