#pragma once
// What the Find button works with: the session's server conversation, the main window's timers,
// the activation's request options, the local address data and the row selection.
#include <functional>

#include "lookup/local_address_lookup.h"
#include "lookup/querydata.h"
#include "platform/window_timers.h"
#include "lookup/activation_state.h"
#include "lookup/session.h"

namespace kestro {

struct FindServices {
    Session& session;
    // The change-password dialog a search opens when the server refuses the password.
    ChangePasswordStep& changePassword;
    WindowTimers& timers;
    // The command's flags (thoroughfare data, extra fields, host tag) for the request.
    const ActivationState& activation;
    // The thoroughfare menu item is checked.
    bool thoroughfareChecked = false;
    // The local address-data component; used only in local-data mode.
    LocalAddressLookup* localData = nullptr;
    // The advanced search, told of the lookup lists' version; may be missing.
    LookupListCheck* advancedSearch = nullptr;
    // Selects the given row of the results list (the address selection).
    std::function<void(int row)> selectAddress = {};
    // Lets pending user-interface events run (a tick of the STOP timer); may be empty.
    std::function<void()> processEvents = {};
};

// The request options of a search: thoroughfare data when the menu item is checked or a command
// asked for it; the extra fields and the host tag as the command left them.
QueryOptions SearchOptions(const ActivationState& activation, bool thoroughfareChecked);

}  // namespace kestro
