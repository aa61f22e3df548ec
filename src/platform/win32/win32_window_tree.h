/*
 * Declares the Win32 side of WindowTree, whose WindowId values are window handles cast to
 * integers. The queries answer with empty text, kNoWindow or nullopt, not an error, when a window
 * is gone or can't be read.
 */
#pragma once
// The windows of the current desktop, read through the Win32 window functions.
#include "platform/window_tree.h"

namespace kestro::win32 {

class Win32WindowTree : public WindowTree {
public:
    WindowId ForegroundWindow() override;
    std::vector<WindowId> TopLevelWindows() override;
    std::vector<WindowId> ChildrenOf(WindowId window) override;
    std::optional<WindowFacts> FactsOf(WindowId window) override;
    std::string TitleOf(WindowId window, std::size_t maxChars) override;
    std::string TextOf(WindowId window, std::size_t maxChars) override;
    std::optional<std::uint32_t> IntegrityLevelOf(WindowId window) override;
    std::optional<std::uint32_t> OwnIntegrityLevel() override;
    WindowId FocusIn(WindowId topLevel) override;
    std::string ClassOf(WindowId window) override;
};

}  // namespace kestro::win32
