#pragma once
// Address lines closed up for the clipboard template's squashed-line placeholders.
#include <string>
#include <string_view>

namespace kestro {

// The first n non-empty fields of a "|"-separated list, each followed by "<BR>"; empty when every
// field is empty. Empty fields are skipped wherever they stand, so an address line that follows
// empty ones still takes its place among the n (no line is dropped for want of looking further).
std::string GetXlines(std::string_view fields, int n);

}  // namespace kestro
