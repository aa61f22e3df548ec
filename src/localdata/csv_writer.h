#pragma once
// The CSV text of local address data: the header line, and one line per address. A field is quoted
// when it holds a comma, a quote or a line break, with its quotes doubled; lines end with CR LF.
#include <string>

#include "localdata/local_address_row.h"

namespace kestro {

// The columns in their order, as the header line names them (without its line end).
inline constexpr const char* kLocalAddressCsvHeader = "organisation,building,number,street,locality,town,county,postcode";
inline constexpr int kLocalAddressCsvColumns = 8;

// Appends the header line.
void AppendLocalAddressCsvHeader(std::string& out);
// Appends the address's line.
void AppendLocalAddressCsvLine(const LocalAddressRow& row, std::string& out);

}  // namespace kestro
