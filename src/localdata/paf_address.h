#pragma once
// One address of the local address data, and the lines and list row made from it. The lookup
// server makes its lines and rows with these too, so a local search lists rows that read like the
// server's.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

// An address as a data file holds it, without copying: the texts point into the mapped file (town and
// county into the reader's copy of the file's shared strings) and stay valid while its reader is open.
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
std::string DisplayLine(const AddressLines& lines);
inline std::string DisplayLine(const PafAddress& a) { return DisplayLine(LinesOf(a)); }

// Whether the first line or the organisation begins with premise (upper case, as a search reads it
// after the comma); a number must match whole ("1" finds "1 High Street", not "12 High Street").
// For an address as the file holds it nothing is copied.
bool PremiseMatches(const AddressLines& lines, std::string_view premise);
bool PremiseMatches(const PafAddressView& a, std::string_view premise);

// The rows whose lines (linesOf(row)) match premise. All of them when premise is empty or none
// matches: a mistyped house name still lists the postcode.
template <class Row, class LinesOfRow>
std::vector<Row> FilterPremise(std::vector<Row> rows, std::string_view premise, LinesOfRow linesOf) {
    if (premise.empty()) return rows;
    std::vector<Row> matching;
    for (const auto& row : rows)
        if (PremiseMatches(linesOf(row), premise)) matching.push_back(row);
    return matching.empty() ? rows : matching;
}

// The same for addresses of the data file, read without making their lines.
inline std::vector<PafAddress> FilterPremise(std::vector<PafAddress> rows, std::string_view premise) {
    return FilterPremise(std::move(rows), premise, [](const PafAddress& a) { return ViewOf(a); });
}

}  // namespace kestro::localdata
