#pragma once
// The search on the lookup server behind the Find button: the request through Querydata, the status
// area, and the rows into the results list and the record-id table.
#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"

namespace kestro {

inline constexpr const char* kNothingFoundCaption = "Nothing found!   Please try again...";

// Runs the search for the text of the search box (the list is already cleared, the text is not
// empty or the search is forced). The Find button shows "STOP" while it runs.
void ServerSearch(LookupWindowState& window, FindServices& services);

// The country box of a thoroughfare result without a country field: the program identity's name of
// the account's country.
std::string ThoroughfareCountryName(const Session& session);
// The account searches UK postcodes (a country not yet known counts as the UK).
bool IsUkAccount(const Session& session);

}  // namespace kestro
