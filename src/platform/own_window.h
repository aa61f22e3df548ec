#pragma once
// The program's own lookup window as the system handles it: shown or hidden, above other windows,
// and in the foreground. The system does not let a program take the foreground whenever it likes:
// a program that did not get the user's last input is usually refused, and the window only
// flashes on the task bar. A mouse click into the window is input from the user's side, which the
// system does accept.
#include "platform/window_tree.h"

namespace kestro {

class OwnWindow {
public:
    virtual ~OwnWindow() = default;
    // The window's number, as the window tree names it (and as a commanding program is told it).
    virtual WindowId Id() = 0;
    virtual bool IsShowing() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Handles every window event waiting for the program's thread, then returns.
    virtual void ProcessPendingEvents() = 0;
    // Places the window above all windows that are not top-most, without moving or sizing it.
    virtual void MakeTopMost() = 0;
    // Asks for the foreground; true when the window is the foreground window afterwards.
    virtual bool TakeForeground() = 0;
    // Hands the foreground to another window, as the system allows while this window has it. The
    // change may show a moment later (a window manager's round trip): watch the foreground window.
    virtual void GiveForegroundTo(WindowId other) = 0;
    // A left mouse press and release at the centre of the window's picture area; the mouse
    // pointer is put back where it was.
    virtual void ClickPictureArea() = 0;
};

}  // namespace kestro
