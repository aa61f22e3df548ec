#pragma once
// What a search text asks for: a UK postcode (in any case, with or without its blank, optionally
// followed by a comma and a house number or name), an outward code, a postcode sector, a US ZIP code
// (5 digits or ZIP+4), or words of an address.
#include <string>
#include <string_view>
#include <vector>

#include "common/text_utils.h"

namespace kestro::lookup {

enum class SearchKind { Empty, UkPostcode, UkSector, UkOutward, UsZip, Words };

struct SearchText {
    SearchKind kind = SearchKind::Empty;
    std::string code;      // "CB1 2AB", "CB1 2", "CB1", or the five ZIP digits
    std::string zip4;      // the four extra digits of a ZIP+4, else empty
    std::string premise;   // upper-cased text after the comma of a postcode search ("12", "ROSE COTTAGE")
    std::vector<std::string> words;  // upper-cased words of a words search
};

SearchText ClassifySearch(std::string_view text);

// Words at blanks and commas, empty words left out.
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace kestro::lookup
