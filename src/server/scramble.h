#pragma once
// The program's own reversible scrambling of texts: the stored password, and the values that travel
// in request addresses. It works on the Windows-1252 codes of the characters; texts outside are
// UTF-8.
#include <string>
#include <string_view>

namespace kestro {

struct ScrambleResult {
    bool ok = false;
    std::string text;   // the result when ok
    std::string error;  // a message the caller can show when not ok
};

// The scrambled form: walking the characters from the last to the first, the j-th one met (j = 0 for
// the last) gives its code plus (j mod 3) as two upper-case hexadecimal digits; the hexadecimal text
// is then rearranged into its characters at odd positions followed by those at even positions.
// "abc" gives "666333"; the empty text gives the empty text.
//
// Refused (ok false) when the text can't come back unchanged: a character Windows-1252 has no code for,
// or a character whose code plus its shift falls outside 16..255 (control characters below 16, and
// codes 254 and 255 where they get a shift), because it would not give exactly two digits.
ScrambleResult EncodeString(std::string_view text);

// The plain form of a scrambled text. Refused (ok false) when the text is not one the scrambling can
// make: an odd number of characters, a character that is not a hexadecimal digit, or a pair that
// gives no character code.
ScrambleResult DecodeString(std::string_view scrambled);

}  // namespace kestro
