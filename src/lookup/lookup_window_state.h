#pragma once
// What the lookup window shows. The core's flows change it; the window only renders it.
#include <string>
#include <vector>

namespace kestro {

enum class FocusTarget { None, SearchBox, ResultsList };

struct LookupWindowState {
    std::string Caption = "Startup";
    std::string txtFind;                // the search box
    std::vector<std::string> lstItems;  // the results list
    int SelectedRow = -1;
    std::string FindButtonCaption = "Find";  // Command6: "Find" when idle, "STOP" while searching
    std::string Label9;                       // credit status line
    bool Label9Visible = false;
    bool Label9Red = false;
    bool Label10Visible = false;       // test-data marker
    bool BuyCreditsVisible = false;    // Command4
    bool RowActionsEnabled = false;    // Command1, Command3, Command5
    FocusTarget Focus = FocusTarget::None;
};

}  // namespace kestro
