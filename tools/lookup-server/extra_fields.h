#pragma once
// The extra fields of a UK address (location, mail sort, grid reference, health codes, ward ...)
// that the client asks for with "FZ" or "PZ". The sample data has none, so they are made up from
// the postcode unit: believable, and the same for every address of a postcode.
#include "address_search.h"
#include "reply_writer.h"

namespace kestro::lookup {

void AddExtras(Xml& xml, const Address& a);

}  // namespace kestro::lookup
