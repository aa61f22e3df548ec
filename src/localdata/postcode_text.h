#pragma once
// UK postcodes as the local address data keys them: upper case with one blank before the inward
// code ("AB1 1JL"), and what a search text asks for (a postcode with an optional house number or
// name after a comma, an outward code, or a sector), read the way the lookup server reads it.
#include <string>
#include <string_view>

#include "common/uk_postcode.h"

namespace kestro::localdata {

// The normalised postcode of text in any case, with or without blanks ("ab11jl", " AB1  1JL "); empty
// when text is not a whole postcode.
std::string NormalisePostcode(std::string_view text);

using PostcodeSearchKind = UkPostcodeSearchKind;
using PostcodeSearch = UkPostcodeSearch;

// What the search text asks for; kind None for anything else (words of an address, a ZIP code,
// garbage).
inline PostcodeSearch ReadPostcodeSearch(std::string_view text) { return ReadUkPostcodeSearch(text); }

}  // namespace kestro::localdata
