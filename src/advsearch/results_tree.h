#pragma once
// The tree of an advanced search's results as the panel shows it: one branch per street or group
// heading, one leaf per address under the heading before it.
#include <cstddef>
#include <string>
#include <vector>

#include "advsearch/kestro_postcode.h"

namespace kestro {

inline constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

struct ResultsNode {
    // A heading's key is "k" and its running number ("k1", "k2", ...); an address's key is its
    // identifier.
    std::string Key;
    std::string Text;
    bool Heading = false;
    bool Expanded = false;            // headings only
    std::size_t Parent = kNoParent;   // the heading's index in the nodes, or kNoParent at the root
};

// The nodes in the order received: a heading comes before its addresses.
struct ResultsTree {
    std::vector<ResultsNode> Nodes;
    bool empty() const { return Nodes.empty(); }
};

// Headings start expanded below this record count and collapsed from it on.
inline constexpr int kCollapsedRecordCount = 99;

// Reads the remaining items of the search into a tree. A line that comes before any heading stands
// at the root on its own (there is no heading to put it under, and inventing one would show text the
// server never sent). A line without an identifier is left out: nothing could be fetched for it.
ResultsTree BuildResultsTree(KestroPostCode& search);

}  // namespace kestro
