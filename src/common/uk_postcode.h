#pragma once
// The shape of a UK postcode, and the way the post office writes one.
#include <string>
#include <string_view>

namespace kestro {

// An outward code in upper case: one or two letters, a digit, then perhaps a digit or a letter (A9,
// AA99, A9A ...).
bool IsUkOutwardCode(std::string_view text);
// A whole postcode in upper case without blanks: an outward code, a digit and two letters
// (GIR 0AA, the one postcode of another shape, is not one).
bool IsCompactUkPostcode(std::string_view text);

// A postcode in use that follows none of the six formats, in upper case without blanks: GIR 0AA, and
// those of the overseas territories (ASCN 1ZZ, STHL 1ZZ, FIQQ 1ZZ ...). No slip is read into them.
bool IsSpecialUkPostcode(std::string_view compact);

// A UK postcode in any case, the blank before the inward code optional: A9 9AA, A99 9AA, AA9 9AA,
// AA99 9AA, A9A 9AA, AA9A 9AA, and GIR 0AA.
bool LooksLikeUkPostcode(std::string_view text);

enum class UkPostcodeSearchKind { None, Postcode, Sector, Outward };

struct UkPostcodeSearch {
    UkPostcodeSearchKind kind = UkPostcodeSearchKind::None;
    std::string code;     // "AB1 1JL", "AB1 1" or "AB1"
    std::string premise;  // upper-cased text after the comma of a postcode search ("12", "ROSE COTTAGE")
};

// What a search text asks for when it names postcodes: a whole postcode in any case, with or without
// its blank, optionally followed by a comma and a house number or name; a sector, written with its
// blank ("AB1 1", read before the blanks go: "AB11" is the outward code AB11); or an outward code
// ("AB1"). Kind None for anything else (words of an address, a ZIP code, garbage). The local address
// data and the lookup server both read their search texts through this.
UkPostcodeSearch ReadUkPostcodeSearch(std::string_view text);

// A UK postcode as the post office writes it (upper case, one blank before the inward code); any
// other text trimmed of blanks and otherwise kept.
std::string TidyPostcode(std::string_view text);

}  // namespace kestro
