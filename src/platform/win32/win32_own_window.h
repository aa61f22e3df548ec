#pragma once
// The lookup window through the Win32 window functions. The picture area is the child window
// whose centre the focus grab clicks; without one, the centre of the window's client area.
#include <functional>
#include <utility>

#include "platform/own_window.h"

struct HWND__;

namespace kestro::win32 {

class Win32OwnWindow final : public OwnWindow {
public:
    // render draws the window's state: right after the window is shown (before any message is
    // handled, so that the keyboard focus is where the state says) and right before it is hidden
    // (so that it goes away showing what the program left in it).
    Win32OwnWindow(HWND__* window, HWND__* pictureArea, std::function<void()> render = {})
        : window_(window), pictureArea_(pictureArea), render_(std::move(render)) {}

    WindowId Id() override;
    bool IsShowing() override;
    void Show() override;
    void Hide() override;
    void ProcessPendingEvents() override;
    void MakeTopMost() override;
    bool TakeForeground() override;
    void GiveForegroundTo(WindowId other) override;
    void ClickPictureArea() override;

private:
    HWND__* window_;
    HWND__* pictureArea_;
    std::function<void()> render_;
};

}  // namespace kestro::win32
