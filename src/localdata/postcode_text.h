#pragma once
// UK postcodes as the local address data keys them: upper case with one blank before the inward
// code ("AB1 1JL"), and what a search text asks for (a postcode with an optional house number or
// name after a comma, an outward code, or a sector), read the way the lookup server reads it.
#include <string>
#include <string_view>

namespace kestro::localdata {

// The normalised postcode of text in any case, with or without blanks ("ab11jl", " AB1  1JL "); empty
// when text is not a whole postcode.
std::string NormalisePostcode(std::string_view text);

enum class PostcodeSearchKind { None, Postcode, Sector, Outward };

struct PostcodeSearch {
    PostcodeSearchKind kind = PostcodeSearchKind::None;
    std::string code;     // "AB1 1JL", "AB1 1" or "AB1"
    std::string premise;  // upper-cased text after the comma of a postcode search ("12", "ROSE COTTAGE")
};

// What the search text asks for; kind None for anything else (words of an address, a ZIP code,
// garbage).
PostcodeSearch ReadPostcodeSearch(std::string_view text);

}  // namespace kestro::localdata
