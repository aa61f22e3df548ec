#pragma once
// The windows on the desktop as the window description reads them: which one is in the foreground,
// the top-level windows in Z order, each window's children in order, and the facts of one window.
// A window is named by an opaque number; 0 is no window. Any window may vanish at any moment: a
// query about a vanished window answers with nothing (no facts, no children, an empty text).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

using WindowId = std::uint64_t;
constexpr WindowId kNoWindow = 0;

// Screen pixels.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Style bits the window description reads.
constexpr std::uint32_t kStyleCaption = 0x00C00000;       // title bar (border and dialog frame)
constexpr std::uint32_t kExStyleToolWindow = 0x00000080;  // tool window: not an application
constexpr std::uint32_t kExStyleAppWindow = 0x00040000;   // application window, even when owned

struct WindowFacts {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    WindowId owner = kNoWindow;   // the owner of a top-level window
    WindowId parent = kNoWindow;  // the parent of a child window; kNoWindow for a top-level window
    bool visible = false;         // the window and all its ancestors are shown
    WindowRect rect;
};

class WindowTree {
public:
    virtual ~WindowTree() = default;

    virtual WindowId ForegroundWindow() = 0;
    // The top-level windows of the desktop, topmost first.
    virtual std::vector<WindowId> TopLevelWindows() = 0;
    // The direct children of a window, first child first; empty for kNoWindow.
    virtual std::vector<WindowId> ChildrenOf(WindowId window) = 0;
    virtual std::optional<WindowFacts> FactsOf(WindowId window) = 0;
    // The title the system keeps for the window (what the task bar shows), at most maxChars
    // characters; asks nothing of a window of another program.
    virtual std::string TitleOf(WindowId window, std::size_t maxChars) = 0;
    // The text the window itself reports when asked (the content of an edit box, the label of a
    // button), at most about maxChars characters; the caller cuts it exactly.
    virtual std::string TextOf(WindowId window, std::size_t maxChars) = 0;
    // The integrity level of the program that owns the window (kMediumIntegrity for a program the
    // user started, kHighIntegrity for one run as administrator); nothing when it can't be told.
    virtual std::optional<std::uint32_t> IntegrityLevelOf(WindowId window) = 0;
    // The integrity level this program runs at.
    virtual std::optional<std::uint32_t> OwnIntegrityLevel() = 0;
    // The window with the keyboard focus in the program of the top-level window (the window itself
    // or one of its descendants); kNoWindow when there is none or it can't be told.
    virtual WindowId FocusIn(WindowId topLevel) = 0;
    // The window's class name ("Edit", "RichEdit20W" ...); empty for a vanished window.
    virtual std::string ClassOf(WindowId window) = 0;
};

constexpr std::uint32_t kMediumIntegrity = 0x2000;
constexpr std::uint32_t kHighIntegrity = 0x3000;

// The window's program runs with higher rights than ours: the system drops the keys and messages
// we send it.
inline bool RunsWithHigherRights(WindowTree& windows, WindowId window) {
    const auto theirs = windows.IntegrityLevelOf(window);
    const auto ours = windows.OwnIntegrityLevel();
    return theirs && ours && *theirs > *ours;
}

}  // namespace kestro
