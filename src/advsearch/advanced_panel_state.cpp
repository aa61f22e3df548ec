/*
 * Sets and clears the warning labels in the advanced panel's state.
 */
#include "advsearch/advanced_panel_state.h"

namespace kestro {

void ShowTopWarning(AdvancedPanelState& panel, const std::string& text) {
    panel.TopWarning = text;
    panel.TopWarningVisible = true;
}

void ShowBottomWarning(AdvancedPanelState& panel, const std::string& text) {
    panel.BottomWarning = text;
    panel.BottomWarningVisible = true;
}

// Only the texts are emptied; the visible flags stay set.
void ClearErrorTimer_Tick(AdvancedPanelState& panel) {
    panel.TopWarning.clear();
    panel.BottomWarning.clear();
}

}  // namespace kestro
