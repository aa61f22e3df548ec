/*
 * Fills the address boxes with the fixed records of the UK and US test searches, for list rows
 * numbered from 0.
 */
#include "delivery/test_records.h"

namespace kestro {

void FillUkTestRecord(AddressRecord& a, int row, const std::string& line) {
    // The row is numbered from 1 here, so row 0 gives "1 Victoria Rd".
    const int k = row + 1;
    a.organisation.clear();
    a.line1.clear();
    a.line2.clear();
    a.line3.clear();
    a.town.clear();
    a.county.clear();
    a.postcode.clear();
    if (k >= 10) {
        const auto has = [&](const char* part) { return line.find(part) != std::string::npos; };
        if (has("Company")) a.organisation = "CompanyName";
        if (has("1")) a.line1 = "Line 1";
        if (has("2")) a.line2 = "Line 2";
        if (has("3")) a.line3 = "Line 3";
        if (has("Town")) a.town = "Town";
        if (has("County")) a.county = "County";
        a.postcode = "Postcode";
        a.country = "Country";
        return;
    }
    a.line1 = std::to_string(k) + " Victoria Rd";
    a.line2 = "The East side";
    a.town = "Marshby";
    a.county = "Cambridgeshire";
    a.postcode = "ZZ99 4IU";
    a.country = "UK";
}

void FillUsTestRecord(AddressRecord& a, int row) {
    a.organisation.clear();
    a.line3.clear();
    a.line1 = std::to_string(row + 1) + " 5th Avenue";
    a.line2 = "The East side";
    a.town = "Manhattan";
    a.county = "NY";
    a.postcode = "99999-9999";
}

}  // namespace kestro
