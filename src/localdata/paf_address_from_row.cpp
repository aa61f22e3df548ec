#include "localdata/paf_address_from_row.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "common/numbers.h"

namespace kestro::localdata {

namespace {

// The house number of the line, 0 when it has none or writes it in a way the file does not keep.
std::uint32_t WholeHouseNumber(const std::string& written) {
    // WholeNumber takes blanks around the digits; a number of the file is digits alone.
    const bool digitsOnly = !written.empty() && written.find_first_not_of("0123456789") == std::string::npos;
    const auto number = digitsOnly ? WholeNumber(written, 1, UINT32_MAX) : std::nullopt;
    return number ? static_cast<std::uint32_t>(*number) : 0;
}

// The building name with a number the file does not keep as a number in front of it.
std::string BuildingWithNumber(const std::string& number, const std::string& building) {
    return building.empty() ? number : number + " " + building;
}

}  // namespace

PafAddress PafAddressOf(LocalAddressRow row) {
    PafAddress a;
    a.number = WholeHouseNumber(row.number);
    a.organisation = std::move(row.organisation);
    a.building = a.number == 0 && !row.number.empty() ? BuildingWithNumber(row.number, row.building)
                                                      : std::move(row.building);
    a.street = std::move(row.street);
    a.locality = std::move(row.locality);
    a.town = std::move(row.town);
    a.county = std::move(row.county);
    a.postcode = std::move(row.postcode);
    return a;
}

bool AddToTable(PafAddressTable& table, const LocalAddressRow& row) {
    const std::uint32_t number = WholeHouseNumber(row.number);
    if (number == 0 && !row.number.empty()) {
        return table.Add(row.postcode, row.organisation, BuildingWithNumber(row.number, row.building), 0, row.street,
                         row.locality, row.town, row.county);
    }
    return table.Add(row.postcode, row.organisation, row.building, number, row.street, row.locality, row.town,
                     row.county);
}

}  // namespace kestro::localdata
