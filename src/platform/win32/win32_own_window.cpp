#include "platform/win32/win32_own_window.h"

#include <windows.h>

#include <cstdint>

#include "platform/win32/message_pump.h"
#include "platform/win32/top_message.h"

namespace kestro::win32 {

namespace {

// A point of the virtual desktop in the 0-65535 space of absolute mouse input.
LONG Normalised(int value, int origin, int extent) {
    if (extent <= 1) return 0;
    return static_cast<LONG>((static_cast<std::int64_t>(value - origin) * 65535) / (extent - 1));
}

INPUT MouseInput(DWORD flags, POINT at) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    in.mi.dx = Normalised(at.x, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
    in.mi.dy = Normalised(at.y, GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return in;
}

}  // namespace

WindowId Win32OwnWindow::Id() { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window_)); }

bool Win32OwnWindow::IsShowing() { return IsWindowVisible(window_) != FALSE; }

void Win32OwnWindow::Show() {
    ShowWindow(window_, SW_SHOW);
    // A dialog that is activated gives the focus back to the control that had it when it was last
    // put away (after a delivery, the results list). Keys the user types the moment the window
    // appears would go there; the state's focus is set before any of them is handled.
    if (render_) render_();
}

void Win32OwnWindow::Hide() {
    if (render_) render_();
    ShowWindow(window_, SW_HIDE);
}

void Win32OwnWindow::ProcessPendingEvents() { ProcessPendingMessages(); }

void Win32OwnWindow::MakeTopMost() { kestro::MakeTopMost(window_); }

bool Win32OwnWindow::TakeForeground() {
    // SetForegroundWindow may report success and still only flash the task-bar button (the
    // foreground lock): only the foreground window afterwards tells.
    SetForegroundWindow(window_);
    return GetForegroundWindow() == window_;
}

void Win32OwnWindow::GiveForegroundTo(WindowId other) {
    HWND target = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(other));
    if (IsWindow(target)) SetForegroundWindow(target);
}

void Win32OwnWindow::ClickPictureArea() {
    HWND area = pictureArea_ ? pictureArea_ : window_;
    RECT r{};
    GetClientRect(area, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(area, &centre);
    POINT saved{};
    GetCursorPos(&saved);
    // Move, press, release and move back in one batch, so that the click lands at the centre
    // even while the pointer moves and nothing of the user's own input comes between.
    INPUT inputs[] = {
        MouseInput(MOUSEEVENTF_LEFTDOWN, centre),
        MouseInput(MOUSEEVENTF_LEFTUP, centre),
        MouseInput(0, saved),
    };
    SendInput(static_cast<UINT>(sizeof(inputs) / sizeof(inputs[0])), inputs, sizeof(INPUT));
}

}  // namespace kestro::win32
