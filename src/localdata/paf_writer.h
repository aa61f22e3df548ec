#pragma once
// Writes a local address-data file (docs/local-data-format.md) from a table of addresses, or a list.
#include <cstddef>
#include <string>
#include <vector>

#include "localdata/paf_address.h"
#include "localdata/paf_address_table.h"
#include "localdata/paf_format.h"

namespace kestro::localdata {

struct PafWriteResult {
    bool ok = false;
    std::string error;           // names the file and what went wrong; empty on success
    std::size_t postcodes = 0;   // distinct postcodes written
    std::size_t addresses = 0;   // address records written (none in a thoroughfare file)
    std::size_t skipped = 0;     // addresses left out because their postcode is not a UK postcode
    std::size_t strings = 0;     // distinct strings stored
};

// Writes the file of the given kind to a temporary file beside path (common/replacement_file.h: a
// fresh name, never a file or link already there), then renames it over path: a reader finds the old
// file or the whole new one, never a half-written one. Postcodes may be in any
// spelling ("ab11jl"); the addresses of one postcode keep their order. A thoroughfare file keeps one
// thoroughfare per postcode: that of its first address.
// The table is put in postcode order first (PafAddressTable::SortByPostcode). The file holds only the
// texts its kind uses: a thoroughfare file none of the organisations and building names.
PafWriteResult WritePafFile(const std::string& path, PafKind kind, PafAddressTable& table);
// The same from a list: its addresses are put in a table first.
PafWriteResult WritePafFile(const std::string& path, PafKind kind, const std::vector<PafAddress>& addresses);

}  // namespace kestro::localdata
