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

// A UK postcode in any case, the blank before the inward code optional: A9 9AA, A99 9AA, AA9 9AA,
// AA99 9AA, A9A 9AA, AA9A 9AA, and GIR 0AA.
bool LooksLikeUkPostcode(std::string_view text);

// A UK postcode as the post office writes it (upper case, one blank before the inward code); any
// other text trimmed of blanks and otherwise kept.
std::string TidyPostcode(std::string_view text);

}  // namespace kestro
