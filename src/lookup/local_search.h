#pragma once
// The search in the local address data behind the Find button: a thoroughfare search into the
// address frame, or a full-address search into the results list.
#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"

namespace kestro {

// Runs the search for the text of the search box with the local address-data component.
void LocalSearch(LookupWindowState& window, LocalAddressLookup& data, FindServices& services);

// A thoroughfare search: asked for by the menu item, or the only data file present.
bool IsThoroughfareSearch(const ProgramState& state, bool thoroughfareChecked);

}  // namespace kestro
