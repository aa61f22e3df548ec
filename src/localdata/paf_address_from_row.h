#pragma once
// The address a data file stores for one CSV line. The file keeps a house number as a whole number
// 1..4294967295; a number written otherwise ("12A", "12-14", "0") goes in front of the building
// name instead ("12A The Old Forge", or "12-14" alone), so that the rows read as the line wrote it.
#include "localdata/local_address_row.h"
#include "localdata/paf_address.h"
#include "localdata/paf_address_table.h"

namespace kestro::localdata {

PafAddress PafAddressOf(LocalAddressRow row);

// Adds the address of the line to the table, as PafAddressOf reads it; false when the table refuses
// its postcode.
bool AddToTable(PafAddressTable& table, const LocalAddressRow& row);

}  // namespace kestro::localdata
