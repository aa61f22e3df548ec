#include "advsearch/advanced_find.h"

#include "advsearch/results_tree.h"

namespace kestro {

bool AdvancedFind(const AdvancedCriteria& criteria, AdvancedPanelState& panel, AdvancedFindServices& s,
                  bool showMessages) {
    const std::string savedCaption = s.caption;
    s.caption = "Web Address Server is Searching for Address...";
    s.search.Init();
    const bool confirmed = s.search.GetFullAddressToListAdv(criteria);
    s.caption = savedCaption;
    // No reply: the request has offered the internet advice; the tree stays as it was.
    if (s.search.TimedOut) return false;
    if (confirmed) {
        if (s.checkLookupListVersion) s.checkLookupListVersion(s.search.LookupListVersion);
        if (s.search.RecordCount > 0) {
            panel.ResultsFrameVisible = true;
            panel.Tree = BuildResultsTree(s.search);
            panel.CriteriaLabel = kPickAddressHint;
        } else {
            ShowBottomWarning(panel, "Nothing found!");
        }
        return true;
    }
    if (showMessages) {
        if (panel.Visible) {
            ShowTopWarning(panel, s.search.PopMessage);
            ShowBottomWarning(panel, s.search.ErrorMessage);
        } else {
            // A reply without <confirm> has no message of its own: the box then starts with the error
            // text instead of an empty line.
            const std::string& pop = s.search.PopMessage;
            s.ui.ShowMessage(pop.empty() ? s.search.ErrorMessage : pop + "\r\n" + s.search.ErrorMessage,
                             MessageIcon::Critical, kAdvancedMessageTitle);
        }
    }
    return false;
}

bool SelectFromTree(const std::string& key, AdvancedFindServices& s) {
    if (key.empty() || key[0] == 'k') return false;
    s.caption = "Getting Address Record from Server...";
    if (s.search.GetFullAddressRecordByAddressID(key)) return true;
    s.ui.ShowMessage(s.search.LastSelectionError(), MessageIcon::Critical, kAdvancedMessageTitle);
    return false;
}

}  // namespace kestro
