// The address a data file stores for a CSV line: the house number kept as a number when it is one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "localdata/paf_address_from_row.h"

namespace {

// The number field becomes the numeric house number only when it is all digits and between 1 and
// 4294967295. Zero, a suffix, a range, a leading blank or an overflow leave the number at 0 and
// put the text before the building, joined by one blank, or alone when there is no building.
TEST(PafAddressOf, NumbersThatAreNoWholeNumberGoInFrontOfTheBuilding) {
    struct Case { const char* name; std::string number, building; std::uint32_t wantNumber; std::string wantBuilding; };
    const Case cases[] = {
        {"whole number", "12", "", 12, ""},
        {"number beside a building", "7", "Flat 1, Wren Court", 7, "Flat 1, Wren Court"},
        {"largest number", "4294967295", "", 4294967295u, ""},
        {"letter suffix", "16A", "The Old Forge", 0, "16A The Old Forge"},
        {"range without a building", "12-14", "", 0, "12-14"},
        {"zero", "0", "", 0, "0"},
        {"too large", "4294967296", "", 0, "4294967296"},
        {"blank inside the field", " 7", "", 0, " 7"},
        {"no number", "", "Rose Cottage", 0, "Rose Cottage"},
    };
    for (const auto& c : cases) {
        kestro::LocalAddressRow row;
        row.number = c.number;
        row.building = c.building;
        // Street and postcode are fixed so that every case also checks that they pass through
        // unchanged.
        row.street = "Mill Lane";
        row.postcode = "AB9 2QT";
        const kestro::localdata::PafAddress a = kestro::localdata::PafAddressOf(row);
        EXPECT_EQ(a.number, c.wantNumber) << c.name;
        EXPECT_EQ(a.building, c.wantBuilding) << c.name;
        EXPECT_EQ(a.street, "Mill Lane") << c.name;
        EXPECT_EQ(a.postcode, "AB9 2QT") << c.name;
    }
}

}  // namespace
