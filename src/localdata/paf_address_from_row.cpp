#include "localdata/paf_address_from_row.h"

#include <cstdint>
#include <utility>

#include "common/numbers.h"

namespace kestro::localdata {

PafAddress PafAddressOf(LocalAddressRow row) {
    PafAddress a;
    a.organisation = std::move(row.organisation);
    a.building = std::move(row.building);
    const auto number = WholeNumber(row.number, 1, UINT32_MAX);
    // WholeNumber takes blanks around the digits; a number of the file is digits alone.
    const bool digitsOnly = !row.number.empty() && row.number.find_first_not_of("0123456789") == std::string::npos;
    if (number && digitsOnly) {
        a.number = static_cast<std::uint32_t>(*number);
    } else if (!row.number.empty()) {
        a.building = a.building.empty() ? std::move(row.number) : row.number + " " + a.building;
    }
    a.street = std::move(row.street);
    a.locality = std::move(row.locality);
    a.town = std::move(row.town);
    a.county = std::move(row.county);
    a.postcode = std::move(row.postcode);
    return a;
}

}  // namespace kestro::localdata
