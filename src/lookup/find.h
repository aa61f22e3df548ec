#pragma once
// The Find button of the lookup window: test data for "ZZ99", otherwise a search of the lookup
// server or of the local address data; while a search runs the button is its STOP button.
#include <string>

#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"

namespace kestro {

// True when the first four characters of the upper-cased search text are "ZZ99".
bool IsTestSearch(const std::string& searchText);

// Runs one lookup for the text of the search box. With force false an empty search text does
// nothing but clear the list. Called while a search runs (the button shows "STOP"), it stops that
// search.
void Find(LookupWindowState& window, bool force, FindServices& services);

// The Find button (Command6): while the results list has the focus it selects the current row
// instead of searching.
void Command6_Click(LookupWindowState& window, FindServices& services);

// The results list gets or loses the focus.
void lstItems_GotFocus(LookupWindowState& window);
void lstItems_LostFocus(LookupWindowState& window);

}  // namespace kestro
