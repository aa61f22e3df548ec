#pragma once
// The advanced search panel: a child dialog of the lookup window (advanced_panel.rc) that takes the
// place of the postcode search while it shows. It reads its inputs into the advanced search's
// criteria, forwards its events to the handler, and draws the panel and the lookup lists' state.
#include <windows.h>

#include <string>
#include <vector>

#include "advsearch/adv_search.h"

namespace kestro::app {

class AdvancedPanelHandler {
public:
    virtual ~AdvancedPanelHandler() = default;
    virtual void OnAdvancedFind() = 0;
    virtual void OnAdvancedClose() = 0;
    virtual void OnAdvancedChoose(const std::string& key) = 0;
    virtual LeavingCheck OnAdvancedInputLeft(AdvancedInput input) = 0;
    virtual TypeAheadResult OnAdvancedListKey(ListBox box, const ComboEdit& edit, char32_t key) = 0;
    virtual void OnAdvancedLoadNewLists() = 0;
};

// Creates the hidden panel in the lookup window, in the place of its search row and results list.
HWND CreateAdvancedPanel(HINSTANCE instance, HWND main, AdvSearch& advanced, AdvancedPanelHandler& handler);
// Draws the panel's state (after every call of the core).
void RenderAdvancedPanel(HWND panel);
// Enter in the lookup window while the focus is in the panel: on a leaf of the tree it chooses that
// address, anywhere else it runs the search. False when the focus is not in the panel.
bool AdvancedPanelEnter(HWND main);
// The panel of the lookup window (null before it is made).
HWND AdvancedPanelOf(HWND main);
// Fills a tree-view control afresh with the results: each item's data is its place in the nodes,
// headings expanded as the nodes say.
void DrawResultsTree(HWND tree, const std::vector<ResultsNode>& nodes);

}  // namespace kestro::app
