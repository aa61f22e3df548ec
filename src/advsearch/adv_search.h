#pragma once
// The advanced search as the lookup window has it: the lookup lists with their three list boxes, the
// criteria and their check, the search on the address service and its results tree, and the panel
// that shows them in place of the postcode search. The window reads the panel's inputs into
// `criteria`, forwards its events here and renders `panel` and `lists.window`.
#include <functional>
#include <string>

#include "advsearch/advanced_criteria.h"
#include "advsearch/advanced_find.h"
#include "advsearch/advanced_panel_state.h"
#include "advsearch/kestro_postcode.h"
#include "advsearch/lookup_lists.h"
#include "platform/window_timers.h"
#include "server/identity.h"
#include "server/server_link.h"
#include "server/talk_to_server.h"

namespace kestro {

struct AdvSearchServices {
    ServerLink& link;
    TalkToServerClass& talk;
    IdentityClass& identity;
    WindowTimers& timers;
    InformationQuestion& question;
    // The lookup window's caption, the status line while the server is asked.
    std::string& caption;
};

class AdvSearch {
public:
    explicit AdvSearch(const AdvSearchServices& services);
    AdvSearch(const AdvSearch&) = delete;
    AdvSearch& operator=(const AdvSearch&) = delete;

    LookupLists lists;
    KestroPostCode search;
    AdvancedPanelState panel;
    AdvancedCriteria criteria;

    // The folder of the lookup lists' files (the installation folder).
    void SetPath(const std::string& path) { lists.SetPath(path); }
    // The address selection a chosen leaf goes to (paste button 0, the leaf's identifier).
    void SetAddressSelection(AddressSelection selection) { search.SetAddressSelection(std::move(selection)); }

    // The Advanced button: the panel takes the place of the postcode search, with its criteria checked
    // and its list boxes filled (the lists downloaded first when there are none yet).
    void Open();
    // The panel's close button, and the reset an activation and a delivery run: the postcode search
    // is back; the criteria and the tree stay for the next time the panel opens.
    void Reset();
    // The panel's Find button, or Enter in a criterion. True when the server confirmed.
    bool Find();
    // A double click on a node, or Enter on it: a leaf's address is fetched and delivered.
    bool SelectFromTree(const std::string& key);
    // The user left an input (the window has read the criteria). A list box holding other than one
    // of its entries keeps the focus (the result says so) with the beep and the warning.
    LeavingCheck InputLeft(AdvancedInput input);
    // A key pressed in one of the list boxes: the type-ahead.
    TypeAheadResult ListKey(ListBox box, const ComboEdit& edit, char32_t key);
    // Help > Update lists, and the panel's button: the lists downloaded after the user agrees.
    void LoadUpdatedList();
    // The search reply's lookup-list version (once per run).
    void CheckForAddressUpdates(const std::string& serverVersion) { lists.CheckForAddressUpdates(serverVersion); }
    // The panel's timers; false for a timer that is not the panel's.
    bool Timer(int id);

private:
    // A warning label that shows is emptied by the error timer after its interval.
    void ClearWarningsLater();

    WindowTimers& timers_;
    AdvancedFindServices find_;
};

}  // namespace kestro
