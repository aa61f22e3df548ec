#pragma once
// The upper-case options of the address boxes.
#include "lookup/address_record.h"
#include "server/program_identity.h"

namespace kestro {

// Upper-cases the fields whose option is "1": CAP0 the company, CAP1 the three lines, CAP2 the
// town, CAP3 the county, CAP4 the country. The postcode is never changed.
void SwitchCase(const ProgramIdentityClass& options, AddressRecord& address);

}  // namespace kestro
