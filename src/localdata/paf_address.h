#pragma once
// One address of the local address data, and the lines and list row made from it the way the
// lookup server makes them, so that a local search lists rows that read like the server's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::localdata {

struct PafAddress {
    std::string organisation;
    std::string building;      // a building or house name
    std::uint32_t number = 0;  // the house number; 0 when the address has none
    std::string street, locality, town, county;
    std::string postcode;      // normalised ("AB1 1JL")

    bool operator==(const PafAddress& o) const {
        return organisation == o.organisation && building == o.building && number == o.number &&
               street == o.street && locality == o.locality && town == o.town && county == o.county &&
               postcode == o.postcode;
    }
};

// An address as a data file holds it, without copying: the texts point into the mapped file and stay
// valid while its reader is open.
struct PafAddressView {
    std::string_view organisation, building;
    std::uint32_t number = 0;
    std::string_view street, locality, town, county, postcode;
};

PafAddress ToAddress(const PafAddressView& v);
PafAddressView ViewOf(const PafAddress& a);

struct AddressLines {
    std::string organisation, line1, line2, line3, town, county, postcode;
};

// A building name takes the first line and moves "number street" and the locality down one line.
AddressLines LinesOf(const PafAddress& a);

// The row a search lists: organisation, lines, town and postcode, the empty ones left out, joined
// by ", ".
std::string DisplayLine(const PafAddress& a);

// The addresses whose first line or organisation begins with premise (upper case, as a search
// reads it after the comma); a number must match whole ("1" finds "1 High Street", not "12 High
// Street"). All of them when premise is empty or none matches: a mistyped house name still lists
// the postcode.
std::vector<PafAddress> FilterPremise(std::vector<PafAddress> rows, std::string_view premise);
// Whether the address's first line or organisation begins with premise as FilterPremise reads it;
// nothing is copied.
bool PremiseMatches(const PafAddressView& a, std::string_view premise);

}  // namespace kestro::localdata
