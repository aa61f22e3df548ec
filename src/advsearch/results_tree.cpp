/*
 * Drains the search's remaining address lines into a flat list of nodes, linking each address to
 * the last heading seen by its index, so the panel can build the visible tree in one pass.
 */
#include "advsearch/results_tree.h"

#include <utility>

namespace kestro {

ResultsTree BuildResultsTree(KestroPostCode& search) {
    ResultsTree tree;
    // Decided once from the total count: with 98 records every heading starts expanded, and with
    // 99 they all start collapsed.
    const bool expanded = search.RecordCount < kCollapsedRecordCount;
    std::size_t heading = kNoParent;
    int headings = 0;
    for (AdvancedItem item = search.GetFullAddressLineForSelectionAdv(); !item.empty();
         item = search.GetFullAddressLineForSelectionAdv()) {
        ResultsNode node;
        node.Text = std::move(item.Text);
        if (item.Kind == "h") {
            node.Key = "k" + std::to_string(++headings);
            node.Heading = true;
            node.Expanded = expanded;
            // The index a heading is about to take is the list's size before its push, so the
            // addresses after it point at it.
            heading = tree.Nodes.size();
        } else {
            if (item.Id.empty()) continue;
            node.Key = std::move(item.Id);
            node.Parent = heading;
        }
        tree.Nodes.push_back(std::move(node));
    }
    return tree;
}

}  // namespace kestro
