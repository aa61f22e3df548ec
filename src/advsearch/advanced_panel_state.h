#pragma once
// What the advanced-search panel of the main window shows. The core's flows change it; the window
// only renders it.
#include <string>

#include "advsearch/results_tree.h"

namespace kestro {

struct AdvancedPanelState {
    bool Visible = false;  // the panel is showing
    std::string TopWarning;
    bool TopWarningVisible = false;
    std::string BottomWarning;
    bool BottomWarningVisible = false;
    // The criteria summary; after a search that found addresses, how to pick one.
    std::string CriteriaLabel;
    bool FindEnabled = false;  // ADVSearchFindButton
    bool ResultsFrameVisible = false;
    ResultsTree Tree;  // AdvResultsTree
};

// A text in the top or bottom warning label, which then shows.
void ShowTopWarning(AdvancedPanelState& panel, const std::string& text);
void ShowBottomWarning(AdvancedPanelState& panel, const std::string& text);
// The error timer (ClearError, every 6000 ms) empties both warning labels.
inline constexpr int kClearErrorIntervalMs = 6000;
void ClearErrorTimer_Tick(AdvancedPanelState& panel);

}  // namespace kestro
