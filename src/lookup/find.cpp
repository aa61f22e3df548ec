#include "lookup/find.h"

#include "common/text_utils.h"
#include "lookup/test_data.h"

namespace kestro {

namespace {

const char kNothingFound[] = "Nothing found!   Please try again...";

void ShowTestData(LookupWindowState& w) {
    w.lstItems = TestSearchRows();
    w.Label9 = "Lookup Credits:" + std::to_string(kTestDataCredits);
    w.Label9Red = false;
    w.Label9Visible = true;
    w.BuyCreditsVisible = false;
    w.Label10Visible = true;
    w.SelectedRow = 0;
    w.Focus = FocusTarget::ResultsList;
}

// The end of every search: the row buttons follow the list, the Find button is idle again.
void EndSearch(LookupWindowState& w) {
    w.RowActionsEnabled = !w.lstItems.empty();
    w.FindButtonCaption = "Find";
}

}  // namespace

bool IsTestSearch(const std::string& searchText) {
    return searchText.size() >= 4 && EqualsAsciiNoCase(std::string_view(searchText).substr(0, 4), "ZZ99");
}

void Find(LookupWindowState& w, bool force) {
    w.Label10Visible = false;
    if (IsTestSearch(w.txtFind)) {
        ShowTestData(w);
        EndSearch(w);
        return;
    }
    w.lstItems.clear();
    w.SelectedRow = -1;
    if (w.txtFind.empty() && !force) {
        EndSearch(w);
        return;
    }
    // Searching the lookup server comes with the server conversation; until then nothing is found.
    w.Caption = kNothingFound;
    w.Focus = FocusTarget::SearchBox;
    EndSearch(w);
}

}  // namespace kestro
