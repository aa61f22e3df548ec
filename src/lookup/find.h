#pragma once
// The Find button of the lookup window: test data for "ZZ99", otherwise a search.
#include <string>

#include "lookup/lookup_window_state.h"

namespace kestro {

// True when the first four characters of the upper-cased search text are "ZZ99".
bool IsTestSearch(const std::string& searchText);

// Runs one lookup for the text of the search box. With force false an empty search text does
// nothing but clear the list.
void Find(LookupWindowState& window, bool force);

}  // namespace kestro
