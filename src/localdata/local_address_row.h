#pragma once
// One UK address of the local address data, as its CSV line holds it: the premises (organisation,
// building name, house number), the thoroughfare (street, locality), the post town, the county and
// the postcode. Any of them but the postcode may be empty.
#include <string>

namespace kestro {

struct LocalAddressRow {
    std::string organisation;
    std::string building;
    std::string number;  // as written: "12", "12A", "12-14"
    std::string street;
    std::string locality;
    std::string town;
    std::string county;
    std::string postcode;  // the post office's form once read: "SW1A 1AA"
};

}  // namespace kestro
