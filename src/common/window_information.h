#pragma once
// The description of the application the user came from, taken at the last activation.
#include <string>

#include "platform/window_tree.h"

namespace kestro {

struct WindowInformation {
    std::string ForegroundTitle;  // title of the foreground window
    std::string ChildTitle;       // text of the first captioned window below it
    std::string ChildText;        // tag list of the windows inside that captioned window
    std::string FirstWindowText;  // tag list of the whole tree below the foreground window
    std::string RunningApps;      // the first three application windows on the desktop

    // Screen pixels: the foreground window's upper-left corner, and the upper-left corner of the
    // window found carrying the focus marker (kept from earlier when no window carries it).
    int WindowLeft = 0;
    int WindowTop = 0;
    int FocusLeft = 0;
    int FocusTop = 0;

    // The foreground window itself: the target an address is typed into.
    WindowId TargetWindow = kNoWindow;
};

}  // namespace kestro
