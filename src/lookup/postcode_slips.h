#pragma once
// UK postcodes typed with a slip that can only have meant one thing: a letter O for a zero or a zero
// for an O, a letter I or a small l for a one or a one for an I, a missing or doubled inner blank, small
// letters. Put right before the search goes to the server, so that no credit is spent on "Nothing
// found". Anything that could mean more than one postcode, or isn't a postcode at all (words, a US
// ZIP code, a house number after the comma), is left as typed.
#include <string>
#include <string_view>

namespace kestro {

struct PostcodeSearchText {
    std::string text;      // what to search for: the whole search text, corrected or as typed
    std::string postcode;  // the corrected postcode; empty when nothing was changed
};

PostcodeSearchText CorrectPostcodeSlips(std::string_view typed);

}  // namespace kestro
