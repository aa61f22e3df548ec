#include "lookup/find.h"

#include "common/stopwatch.h"
#include "common/text_case.h"
#include "lookup/local_search.h"
#include "lookup/server_search.h"
#include "lookup/stop_button.h"
#include "lookup/test_data.h"

namespace kestro {

namespace {

void ShowTestData(LookupWindowState& w) {
    w.lstItems = TestSearchRows();
    w.RecordIds.Clear();
    w.ResultCount = static_cast<int>(w.lstItems.size());
    w.Label9 = "Lookup Credits:" + std::to_string(kTestDataCredits);
    w.Label9Red = false;
    w.Label9Visible = true;
    w.BuyCreditsVisible = false;
    w.Label10Visible = true;
    w.SelectedRow = 0;
    w.Focus = FocusTarget::ResultsList;
}

void ClearList(LookupWindowState& w) {
    w.lstItems.clear();
    w.RecordIds.Clear();
    w.SelectedRow = -1;
    w.ResultCount = 0;
}

// The end of every search: the row buttons follow the list, the Find button is idle again. New rows
// empty the address boxes, so that the last lookup's address is not shown beside them (a
// thoroughfare result shows its own address there).
void EndSearch(LookupWindowState& w, FindServices& s) {
    if (w.ResultCount > 0 && !w.ThoroughfareFrameVisible) w.AddressBoxes = AddressRecord{};
    w.RowActionsEnabled = w.ResultCount > 0;
    w.Hourglass = false;
    s.session.link.ui.RestoreMousePointer();
    STOP_Button_Stop(w, s.timers);
}

}  // namespace

QueryOptions SearchOptions(const ActivationState& activation, bool thoroughfareChecked) {
    QueryOptions options;
    options.Thoroughfare = thoroughfareChecked || activation.CommandFlagT;
    options.ExtraDataFlag = activation.ExtraDataFlag;
    options.HostTag = activation.HostTag;
    return options;
}

bool IsTestSearch(const std::string& searchText) {
    return searchText.size() >= 4 && EqualsAsciiNoCase(std::string_view(searchText).substr(0, 4), "ZZ99");
}

void Find(LookupWindowState& w, bool force, FindServices& s) {
    // A new list: any row may be delivered again (STOP ends the running search and keeps it).
    if (w.FindButtonCaption != "STOP") w.LastDeliveredRow = -2;
    w.Label10Visible = false;
    if (IsTestSearch(w.txtFind)) {
        // The selection's timing lines count from the search; a test search starts the stop-watch as a
        // server search does (left unstarted, they counted from the machine's start).
        if (s.session.state.StopwatchOn) StartStopWatch(s.session.services);
        ShowTestData(w);
        EndSearch(w, s);
        return;
    }
    if (s.session.state.LocalDataMode) {
        // A local-data installation never asks the server, even without its component.
        ClearList(w);
        if (s.localData) LocalSearch(w, *s.localData, s);
        EndSearch(w, s);
        return;
    }
    if (w.FindButtonCaption == "STOP") {
        // Pressed during a search: the search's own call ends it.
        StopRunningSearch(w, s);
        return;
    }
    ClearList(w);
    if (!w.txtFind.empty() || force) ServerSearch(w, s);
    EndSearch(w, s);
}

void Command6_Click(LookupWindowState& w, FindServices& s) {
    if (w.ListHasFocus) {
        if (s.selectAddress) s.selectAddress(w.SelectedRow);
        return;
    }
    Find(w, false, s);
}

void lstItems_GotFocus(LookupWindowState& w) { w.ListHasFocus = true; }
void lstItems_LostFocus(LookupWindowState& w) { w.ListHasFocus = false; }

}  // namespace kestro
