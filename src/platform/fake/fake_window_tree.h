#pragma once
// A scripted desktop for native tests: windows with texts, styles, owners and rectangles, in a
// Z order and child order the test sets. A window can be made to vanish: its parent (or the
// desktop) still lists it, as a list taken just before it was destroyed would, but every query
// about it answers with nothing. The text limits are not applied, so that the caller's own cut
// is what a test sees.
#include <map>
#include <string>

#include "platform/window_tree.h"

namespace kestro {

class FakeWindowTree : public WindowTree {
public:
    struct Window {
        std::string text;
        std::uint32_t style = 0;
        std::uint32_t exStyle = 0;
        WindowId owner = kNoWindow;
        bool visible = true;
        WindowRect rect;
        std::string className = {};
    };

    // A top-level window below the ones added before it in Z order.
    WindowId AddTopLevel(const Window& window);
    // A child window after the children added before it.
    WindowId AddChild(WindowId parent, const Window& window);
    void SetForeground(WindowId window) { foreground_ = window; }
    // The window's text changes (the user or a program typed into it).
    void SetText(WindowId window, const std::string& text) { nodes_.at(window).window.text = text; }
    std::string Text(WindowId window) const { return nodes_.at(window).window.text; }
    void Vanish(WindowId window);
    // The window's program runs at this integrity level (kMediumIntegrity, as ours, unless set).
    void SetIntegrityLevel(WindowId window, std::uint32_t level) { nodes_.at(window).integrity = level; }
    // The window that has the keyboard focus in the program of a top-level window.
    void SetFocusIn(WindowId topLevel, WindowId focus) { focus_[topLevel] = focus; }

    WindowId ForegroundWindow() override { return foreground_; }
    std::vector<WindowId> TopLevelWindows() override { return topLevel_; }
    std::vector<WindowId> ChildrenOf(WindowId window) override;
    std::optional<WindowFacts> FactsOf(WindowId window) override;
    std::string TitleOf(WindowId window, std::size_t maxChars) override;
    std::string TextOf(WindowId window, std::size_t maxChars) override;
    std::optional<std::uint32_t> IntegrityLevelOf(WindowId window) override {
        const Node* node = Live(window);
        if (!node) return std::nullopt;
        // A child belongs to its top-level window's program.
        while (node->parent != kNoWindow) node = &nodes_.at(node->parent);
        return node->integrity;
    }
    std::optional<std::uint32_t> OwnIntegrityLevel() override { return kMediumIntegrity; }
    WindowId FocusIn(WindowId topLevel) override {
        const auto it = focus_.find(topLevel);
        return it == focus_.end() || !Live(it->second) ? kNoWindow : it->second;
    }
    std::string ClassOf(WindowId window) override {
        const Node* node = Live(window);
        return node ? node->window.className : std::string();
    }

private:
    struct Node {
        Window window;
        WindowId parent = kNoWindow;
        std::vector<WindowId> children;
        bool vanished = false;
        std::uint32_t integrity = kMediumIntegrity;
    };
    const Node* Live(WindowId window) const;

    std::map<WindowId, Node> nodes_;
    std::vector<WindowId> topLevel_;
    WindowId foreground_ = kNoWindow;
    std::map<WindowId, WindowId> focus_;
    WindowId next_ = 0x10010;
};

}  // namespace kestro
