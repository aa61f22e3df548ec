#pragma once
// The advanced search's Find button and the double-click in its results tree.
#include <functional>
#include <string>

#include "advsearch/advanced_panel_state.h"
#include "advsearch/kestro_postcode.h"
#include "server/server_ui.h"

namespace kestro {

inline constexpr const char* kAdvancedMessageTitle = "Kestro Postcode Lookup";
inline constexpr const char* kPickAddressHint = "Please double click on Building Name/Number to select address";

struct AdvancedFindServices {
    KestroPostCode& search;
    ServerUi& ui;
    // The main window's caption, the status line while the server is asked.
    std::string& caption;
    // The lookup lists' version check, given the version a confirmed reply announces; may be empty.
    std::function<void(const std::string& lookupListVersion)> checkLookupListVersion = {};
};

// Runs the search for the criteria and shows its outcome: the results tree and how to pick an
// address; "Nothing found!" when the server found none; when the server refused, and showMessages
// asks for it, its message and error text in the panel's warnings (or, while the panel is hidden, in a
// message box). After a time-out the panel is left as it was. True when the server confirmed.
bool AdvancedFind(const AdvancedCriteria& criteria, AdvancedPanelState& panel, AdvancedFindServices& services,
                  bool showMessages = true);

// A double-click on the node with this key. A heading ("k" and its number) fetches nothing, and
// neither does an empty key (the address selection would take it for "the selected row of the
// results list"). Otherwise the caption says the record is being fetched and the identifier goes to
// the address selection; its failure is shown in a message box. True when an address was selected.
bool SelectFromTree(const std::string& key, AdvancedFindServices& services);

}  // namespace kestro
