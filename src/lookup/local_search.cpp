/*
 * Runs a Find in the local address data and writes the outcome into the lookup window state.
 * LocalSearch shows the hourglass and a searching caption, then IsThoroughfareSearch picks the
 * kind of search. A full-address search appends the component's display lines to the results list.
 * A thoroughfare search joins the one found address into a "|"-separated line for the address
 * frame. When a search fails, any component error is shown as a message box.
 */
#include "lookup/local_search.h"

#include "lookup/server_search.h"
#include "lookup/thoroughfare_frame.h"

namespace kestro {

namespace {

const char kNothingFoundLocal[] = "Nothing found...";

void ShowComponentError(LocalAddressLookup& data, ServerUi& ui) {
    // With no error message, a search that merely found nothing shows no box.
    if (data.General_errormessage().empty()) return;
    ui.ShowMessage(data.General_credits_display_text() + "\r\n" + data.General_errormessage(),
                   MessageIcon::Information, "Kestro Postcode Lookup");
}

void ThoroughfareSearch(LookupWindowState& w, LocalAddressLookup& data, FindServices& s) {
    if (!data.GetThoroughfareAddressRecord(w.txtFind)) {
        ShowComponentError(data, s.session.link.ui);
        w.Caption = kNothingFoundLocal;
        return;
    }
    const LocalAddressFields a = data.Address();
    // Empty fields keep their separator, so each field stays at a fixed position: seven fields,
    // six bars.
    const std::string line = a.Address_Line1 + "|" + a.Address_Line2 + "|" + a.Address_Line3 + "|" +
                             a.Address_Town + "|" + a.Address_County + "|" + a.Address_Postcode + "|" +
                             a.Address_Country;
    DisplayThoroughfareData(w, "", line, a.Address_Country);
    w.ResultCount = 1;
    w.Caption = "Please enter Building Name/Number";
    w.Label9 = "Local Data : Thoroughfare Address " + data.General_credits_display_text();
    w.Label9Visible = true;
}

void FullAddressSearch(LookupWindowState& w, LocalAddressLookup& data, FindServices& s) {
    if (data.GetFullAddressToList(w.txtFind)) {
        // The component marks the end of its rows with an empty line, so the loop stops at the
        // first empty line.
        for (std::string line = data.GetFullAddressLineForSelection(); !line.empty();
             line = data.GetFullAddressLineForSelection()) {
            w.lstItems.push_back(std::move(line));
        }
    } else {
        ShowComponentError(data, s.session.link.ui);
    }
    w.ResultCount = static_cast<int>(w.lstItems.size());
    w.Caption = w.ResultCount == 0 ? kNothingFoundLocal : "Please select address...";
    // As after a server search: the first row chosen and the list in focus, so that Enter delivers it
    // and the arrow keys move from it; with no rows the user types again.
    if (w.ResultCount > 0) {
        w.SelectedRow = 0;
        w.Focus = FocusTarget::ResultsList;
    } else {
        w.Focus = FocusTarget::SearchBox;
    }
    w.Label9 = "Local Data : Full Address " + data.General_credits_display_text();
    w.Label9Visible = true;
}

}  // namespace

bool IsThoroughfareSearch(const ProgramState& state, bool thoroughfareChecked) {
    // Menu unchecked with only thoroughfare data gives true; with both data files it gives false,
    // a full-address search.
    return thoroughfareChecked || (state.LocalThoroughfareData && !state.LocalFullData);
}

void LocalSearch(LookupWindowState& w, LocalAddressLookup& data, FindServices& s) {
    const ProgramState& state = s.session.state;
    w.Hourglass = true;
    w.Label9FontSize = 12;
    // Kept so that the missing-data case can put the caption back instead of leaving "Searching
    // for data...".
    const std::string rememberedCaption = w.Caption;
    w.Caption = "Searching for data...";
    if (!IsThoroughfareSearch(state, s.thoroughfareChecked)) {
        FullAddressSearch(w, data, s);
        return;
    }
    // Reached when the menu item asks for a thoroughfare search that has no data file.
    if (!state.LocalThoroughfareData) {
        s.session.link.ui.ShowMessage(
            "You do not have the Throughfare data download into directory " + state.InstallPath,
            MessageIcon::Information, "Kestro Postcode");
        w.Caption = rememberedCaption;
        return;
    }
    ThoroughfareSearch(w, data, s);
}

}  // namespace kestro
