#pragma once
// --export-csv: the database's UK addresses as local address data (localdata/csv_writer.h), so that
// the data of any size the server generates can be built into local address files.
#include <ostream>
#include <string>

#include "sqlite_db.h"

namespace kestro::lookup {

// Writes every UK address in postcode order (within a postcode, in the order of the addresses
// table) to path. The text goes to a temporary file beside it (common/replacement_file.h: a fresh
// name, never a file or link already there) that is renamed to path once complete, so path never
// holds a part of an export. progress, when given, gets a line that is rewritten in
// place as the export goes on. Returns the number of addresses written; throws DbError when the
// file can't be written (the temporary file is then removed).
long long ExportCsv(Connection& db, const std::string& path, std::ostream* progress);

}  // namespace kestro::lookup
