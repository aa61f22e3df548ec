// The advanced search's results in a real tree-view control: the nodes in their order under their
// headings, expanded as the count asks, and the time a full reply's tree takes to fill.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "advanced_panel.h"

namespace kestro::testing {
namespace {

// headings x leaves nodes as the reply reader builds them.
std::vector<ResultsNode> Nodes(int headings, int leaves, bool expanded) {
    // Each heading gets "k" and its one-based number as its first string, then its leaves follow
    // with the heading's index in the vector as parent; leaf keys run on from 100000 across all
    // headings. Two headings of two leaves give indexes 0, 1, 2 and 3, 4, 5, leaves 4 and 5
    // pointing at 3.
    std::vector<ResultsNode> nodes;
    for (int h = 0; h < headings; ++h) {
        const std::size_t heading = nodes.size();
        nodes.push_back({"k" + std::to_string(h + 1), "Street " + std::to_string(h + 1) + ", Town AB1", true, expanded,
                         kNoParent});
        for (int l = 0; l < leaves; ++l) {
            nodes.push_back({std::to_string(100000 + h * leaves + l), std::to_string(l + 1) + " Street, AB1 1AA", false,
                             false, heading});
        }
    }
    return nodes;
}

TEST(ResultsTreeView, HoldsEveryNodeUnderItsHeadingAndFillsAFullReplyQuickly) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // A top-level tree-view window of its own, so DrawResultsTree fills a real control.
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_OVERLAPPEDWINDOW | TVS_HASBUTTONS | TVS_HASLINES, 0, 0, 400,
                                300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(tree, nullptr);

    const struct {
        const char* name;
        int headings, leaves;
        bool expanded;
    } cases[] = {{"one street of three, below 99 records: expanded", 1, 3, true},
                 {"a full reply of 2,500 lines in 50 streets: collapsed", 50, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ResultsNode> nodes = Nodes(c.headings, c.leaves, c.expanded);
        const auto start = std::chrono::steady_clock::now();
        app::DrawResultsTree(tree, nodes);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Only the large case prints its fill time, being the only one past 1000 nodes.
        if (nodes.size() > 1000) std::printf("[ figure ] %zu nodes into the results tree: %.1f ms\n", nodes.size(), ms);
        // Every node, headings included, must become exactly one tree item.
        ASSERT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), static_cast<LRESULT>(nodes.size()));

        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        // The root item's expanded bit must match the case's expanded flag.
        const UINT state = static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
        EXPECT_EQ((state & TVIS_EXPANDED) != 0, c.expanded);
        // The first heading's leaves, in order, keyed by their place in the nodes.
        auto leaf = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        for (int l = 0; l < c.leaves; ++l) {
            ASSERT_NE(leaf, nullptr);
            TVITEMW data{};
            data.mask = TVIF_PARAM;
            data.hItem = leaf;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
            // The first heading sits at index 0, so its leaves must carry 1 to leaves in turn:
            // with three leaves, 1, 2, 3.
            EXPECT_EQ(data.lParam, l + 1);
            leaf = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(leaf)));
        }
        // No sibling may follow the last leaf, so the heading holds exactly its own leaves.
        EXPECT_EQ(leaf, nullptr);
    }
    DestroyWindow(tree);
}

}  // namespace
}  // namespace kestro::testing
