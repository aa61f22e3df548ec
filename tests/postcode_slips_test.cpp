// Postcode typing slips put right before a search: every real UK format, each kind of slip, and the
// texts that must go to the server as typed.
#include <gtest/gtest.h>

#include "lookup/postcode_slips.h"

namespace kestro {
namespace {

TEST(PostcodeSlips, UnambiguousSlipsAreCorrectedAndEverythingElseIsLeftAsTyped) {
    const struct {
        const char* name;
        const char* typed;
        const char* searched;  // nullptr: as typed
    } cases[] = {
        // Each real format, as typed correctly: nothing to do.
        {"A9 9AA", "M1 1AA", nullptr},
        {"A99 9AA", "B33 8TH", nullptr},
        {"AA9 9AA", "CR2 6XH", nullptr},
        {"AA99 9AA", "DN55 1PT", nullptr},
        {"A9A 9AA", "W1A 0AX", nullptr},
        {"AA9A 9AA", "EC1A 1BB", nullptr},
        {"with a house number", "EC1A 1BB, 10", nullptr},
        // Small letters and the inner blank.
        {"small letters", "ec1a 1bb", "EC1A 1BB"},
        {"no inner blank", "M11AA", "M1 1AA"},
        {"a doubled inner blank", "DN55  1PT", "DN55 1PT"},
        {"blanks around it", "  b33 8th ", "B33 8TH"},
        // Letters for digits and digits for letters, by their place in the format.
        {"letter O for zero in the inward code", "W1A OAX", "W1A 0AX"},
        {"letter O for zero in the outward code", "CRO 2YR", "CR0 2YR"},
        {"zero for letter O", "S016 0AA", "SO16 0AA"},
        {"letter I for one", "SW1A IAA", "SW1A 1AA"},
        {"small l for one", "sw1a laa", "SW1A 1AA"},
        {"one for letter I", "1G1 1AA", "IG1 1AA"},
        {"two slips and no blank", "swia1aa", "SW1A 1AA"},
        {"the house number keeps its comma and text", "crO2yr,  Flat 2", "CR0 2YR,  Flat 2"},
        // Not postcodes, or more than one postcode could be meant.
        {"a word", "Poole", nullptr},
        {"a town with a number", "Hill 1", nullptr},
        {"a street", "High Street", nullptr},
        {"a US ZIP code", "90210", nullptr},
        {"a US ZIP+4 code", "10001-1234", nullptr},
        {"more than one reading", "0I1 1AA", nullptr},
        {"three slips", "S0IA IAA", nullptr},
        {"too short", "M1 1A", nullptr},
        {"too long", "EC1A 1BBB", nullptr},
        {"three tokens", "EC 1A 1BB", nullptr},
        {"the inward code split", "EC1A1 BB", nullptr},
        {"a capital L is not a one", "SW1A LAA", nullptr},
        {"empty", "", nullptr},
        {"GIR 0AA, a postcode of its own shape", "GIR 0AA", nullptr},
        {"GIR 0AA in small letters without its blank", "gir0aa", nullptr},
        {"an overseas territory's postcode", "STHL 1ZZ", nullptr},
        {"an overseas territory's postcode with a house number", "fiqq 1zz, 4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PostcodeSearchText got = CorrectPostcodeSlips(c.typed);
        EXPECT_EQ(got.text, c.searched ? c.searched : c.typed);
        if (c.searched) {
            EXPECT_EQ(got.postcode, std::string(c.searched).substr(0, std::string(c.searched).find(',')));
        } else {
            EXPECT_EQ(got.postcode, "");
        }
    }
}

}  // namespace
}  // namespace kestro
