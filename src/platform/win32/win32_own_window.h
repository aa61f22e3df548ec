#pragma once
// The lookup window through the Win32 window functions. The picture area is the child window
// whose centre the focus grab clicks; without one, the centre of the window's client area.
#include "platform/own_window.h"

struct HWND__;

namespace kestro::win32 {

class Win32OwnWindow final : public OwnWindow {
public:
    Win32OwnWindow(HWND__* window, HWND__* pictureArea) : window_(window), pictureArea_(pictureArea) {}

    WindowId Id() override;
    bool IsShowing() override;
    void Show() override;
    void Hide() override;
    void ProcessPendingEvents() override;
    void MakeTopMost() override;
    bool TakeForeground() override;
    void ClickPictureArea() override;

private:
    HWND__* window_;
    HWND__* pictureArea_;
};

}  // namespace kestro::win32
