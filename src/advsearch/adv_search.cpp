/*
 * Ties the lookup lists, the address search and the find services to one panel state and one
 * criteria set. The constructor hands find_ a callback, so a confirmed search's lookup-list
 * version reaches CheckForAddressUpdates. Open, Find and InputLeft each end by calling
 * ClearWarningsLater, which starts the clear-error timer only while a warning label shows. Timer
 * routes the load-combos and clear-error ids and refuses any other id.
 */
#include "advsearch/adv_search.h"

#include "advsearch/advsearch_timer_ids.h"

namespace kestro {

// find_ holds a reference to search. Members are built in declaration order, and search is
// declared before find_, so search is already constructed when find_ binds to it.
AdvSearch::AdvSearch(const AdvSearchServices& s)
    : lists(s.link, s.timers, s.question),
      search(s.link, s.talk, s.identity),
      timers_(s.timers),
      find_{search, s.link.ui, s.caption, [this](const std::string& version) { CheckForAddressUpdates(version); }} {}

void AdvSearch::Open() {
    panel.Visible = true;
    OneLostFocus(criteria, panel);
    lists.loadcombodata();
    ClearWarningsLater();
}

void AdvSearch::Reset() {
    panel.Visible = false;
    panel.TopWarningVisible = false;
    panel.BottomWarningVisible = false;
    timers_.Stop(kClearErrorTimer);
}

bool AdvSearch::Find() {
    OneLostFocus(criteria, panel);
    // When the criteria check leaves Find disabled, the server is never asked and the result is
    // false.
    if (!panel.FindEnabled) {
        ClearWarningsLater();
        return false;
    }
    const bool confirmed = AdvancedFind(criteria, panel, find_);
    ClearWarningsLater();
    return confirmed;
}

bool AdvSearch::SelectFromTree(const std::string& key) { return kestro::SelectFromTree(key, find_); }

LeavingCheck AdvSearch::InputLeft(AdvancedInput input) {
    LeavingCheck check;
    // Only the town, county and postcode-area inputs are checked against their lists. Any other
    // input keeps a default LeavingCheck with no warning.
    const struct {
        AdvancedInput input;
        ListBox box;
        const std::string& text;
    } boxes[] = {{AdvancedInput::Town, ListBox::Town, criteria.Town},
                 {AdvancedInput::County, ListBox::County, criteria.County},
                 {AdvancedInput::PostcodeArea, ListBox::PostcodeArea, criteria.PostcodeArea}};
    for (const auto& b : boxes) {
        if (b.input == input) check = lists.Inp_Validate(b.box, b.text);
    }
    // Inp_LostFocus hides both warnings first, so the list warning is shown only after it has run;
    // otherwise it would be wiped at once.
    Inp_LostFocus(input, criteria, panel);
    if (!check.warning.empty()) ShowBottomWarning(panel, check.warning);
    ClearWarningsLater();
    return check;
}

TypeAheadResult AdvSearch::ListKey(ListBox box, const ComboEdit& edit, char32_t key) {
    return lists.Inp_KeyPress(box, edit, key);
}

void AdvSearch::LoadUpdatedList() { lists.LoadUpdatedList(); }

bool AdvSearch::Timer(int id) {
    if (id == kLoadCombosTimer) {
        lists.LoadTimer_Tick();
        return true;
    }
    if (id == kClearErrorTimer) {
        // Stopping the timer before the tick makes it fire once per ClearWarningsLater call
        // instead of repeating.
        timers_.Stop(kClearErrorTimer);
        ClearErrorTimer_Tick(panel);
        return true;
    }
    return false;
}

void AdvSearch::ClearWarningsLater() {
    if (panel.TopWarningVisible || panel.BottomWarningVisible) {
        timers_.Start(kClearErrorTimer, kClearErrorIntervalMs);
    }
}

}  // namespace kestro
