#pragma once
// Describes the application the user came from, for the definition matching and for the user who
// writes a definition: the running applications, the foreground window's title and position, and
// the texts of its window tree as tag lists, with the window that carries the focus marker "zxz".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "common/window_information.h"
#include "platform/window_tree.h"

namespace kestro {

class Clock;
class FileSystem;
class SystemInfo;

constexpr std::size_t kWindowTextLimit = 1024;  // characters of a window text read
constexpr std::size_t kAppTitleLimit = 249;     // characters of an application title read
constexpr int kRunningAppsListed = 3;
// The wait for the Ctrl key's release gives up after this long, so that a stuck key can't stop
// the activation.
constexpr double kKeyReleaseWaitLimitSeconds = 5.0;
constexpr const char* kWindowInformationFileName = "results.txt";

// The window's own text, cut at 1024 characters; empty for no window or a vanished one.
std::string WindowTextOf(WindowTree& tree, WindowId window);

// The foreground window's title; left and top of its rectangle (0 when there is no foreground
// window).
std::string ForegroundWindowText(WindowTree& tree, int& left, int& top);

// ":App 1:title:App 2:title:App 3:title" for the first three application windows in Z order.
std::string RunningAppsText(WindowTree& tree);

// The window the user works in, for a lookup that no hot key started (the notification-area icon):
// `remembered` (the foreground window a moment ago) when it is a shown top-level window with a title
// and no tool window, else the topmost such window in Z order. A click on the task bar puts the task
// bar (a tool window) in front, and the window the user worked in stays just below it. kNoWindow for
// none.
WindowId WindowUserWorksIn(WindowTree& tree, WindowId remembered);

struct FocusTreeDescription {
    std::string treeText;    // tag list of the whole tree (the value for FirstWindowText)
    std::string childTitle;  // text of the first captioned window
    std::string childText;   // tag list of the windows inside it
    struct Point {
        int left = 0;
        int top = 0;
    };
    std::optional<Point> focus;  // upper-left corner of the (last) window with the marker
};

// Walks the tree below `root` depth first; `root` itself is not described.
FocusTreeDescription DescribeFocusTree(WindowTree& tree, WindowId root);

// Collects the window information of the foreground application into `info`: running
// applications, title and position, then the tree texts; every text upper-cased, the titles
// trimmed. The focus position changes only when a window carries the marker.
void CollectWindowInformation(WindowTree& tree, WindowInformation& info);

// True while the target is in front: the foreground window is the target or a window it owns,
// directly or through others (a dialog the target opened). False when another window, or none,
// is in front.
bool TargetInFront(WindowTree& tree, WindowId target);

using KeyDownFn = std::function<bool(int virtualKey)>;

// Waits while the key is held down, looking every 5 ms, for at most limitSeconds. True when the
// key is up.
bool WaitForKeyRelease(const KeyDownFn& isKeyDown, int virtualKey, Clock& clock,
                       double limitSeconds = kKeyReleaseWaitLimitSeconds);

// The same collection after waiting for the Ctrl key's release (the activation by Ctrl+F12), so
// that the description is not taken while the user still holds Ctrl.
void CollectWindowInformation(WindowTree& tree, WindowInformation& info, const KeyDownFn& isKeyDown,
                              Clock& clock);

// The window information as the user sees it, CR LF after each line.
std::string WindowInformationText(const WindowInformation& info);

using OpenFileFn = std::function<void(const std::string& path)>;

// Writes the window information to "results.txt" in the user's temporary folder and opens it
// for the user. Returns the path written; empty when it could not be written (nothing is opened).
std::string ShowWindowInformation(const WindowInformation& info, FileSystem& files, SystemInfo& system,
                                  const OpenFileFn& openFile);

}  // namespace kestro
