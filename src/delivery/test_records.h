#pragma once
// The built-in records of the test searches ("ZZ99" in the UK, "99999" for ZIP codes): no request,
// nothing charged.
#include <string>

#include "lookup/address_record.h"

namespace kestro {

// The record of a row of the UK test list; row is the list index (from 0), line its text. Rows 10
// and later name the fields their line holds; the earlier ones are a full address.
void FillUkTestRecord(AddressRecord& address, int row, const std::string& line);

// The record of a row of the US test list; the country is left as it is.
void FillUsTestRecord(AddressRecord& address, int row);

}  // namespace kestro
