/*
 * Keeps each window as a node in a map, with ids from a counter stepping by 0x10. Every query goes
 * through Live, so an unknown or vanished window answers with nothing while lists that hold it
 * keep it.
 */
#include "platform/fake/fake_window_tree.h"

namespace kestro {

WindowId FakeWindowTree::AddTopLevel(const Window& window) {
    const WindowId id = next_;
    next_ += 0x10;
    nodes_[id] = Node{window, kNoWindow, {}, false};
    topLevel_.push_back(id);
    return id;
}

WindowId FakeWindowTree::AddChild(WindowId parent, const Window& window) {
    const WindowId id = next_;
    next_ += 0x10;
    nodes_[id] = Node{window, parent, {}, false};
    // at throws std::out_of_range for a parent id never added; a vanished parent still takes
    // children.
    nodes_.at(parent).children.push_back(id);
    return id;
}

void FakeWindowTree::Vanish(WindowId window) { nodes_.at(window).vanished = true; }

const FakeWindowTree::Node* FakeWindowTree::Live(WindowId window) const {
    const auto it = nodes_.find(window);
    if (it == nodes_.end() || it->second.vanished) return nullptr;
    return &it->second;
}

std::vector<WindowId> FakeWindowTree::ChildrenOf(WindowId window) {
    const Node* node = Live(window);
    return node ? node->children : std::vector<WindowId>{};
}

std::optional<WindowFacts> FakeWindowTree::FactsOf(WindowId window) {
    const Node* node = Live(window);
    if (!node) return std::nullopt;
    WindowFacts facts;
    facts.style = node->window.style;
    facts.exStyle = node->window.exStyle;
    facts.owner = node->window.owner;
    facts.parent = node->parent;
    facts.visible = node->window.visible;
    // A window is shown only when its ancestors are.
    for (const Node* up = node; up && facts.visible; up = up->parent ? Live(up->parent) : nullptr) {
        facts.visible = up->window.visible;
    }
    facts.rect = node->window.rect;
    return facts;
}

// maxChars is not applied; TitleOf and TextOf both return the window's whole text.
std::string FakeWindowTree::TitleOf(WindowId window, std::size_t) {
    const Node* node = Live(window);
    return node ? node->window.text : std::string();
}

std::string FakeWindowTree::TextOf(WindowId window, std::size_t) {
    const Node* node = Live(window);
    return node ? node->window.text : std::string();
}

}  // namespace kestro
