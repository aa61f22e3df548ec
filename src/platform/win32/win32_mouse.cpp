#include "platform/win32/win32_mouse.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace kestro::win32 {

namespace {
void Send(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
}
}  // namespace

std::int32_t AbsoluteMouseUnits(int pixel, int screenPixels) {
    const double span = screenPixels > 0 ? screenPixels : 1;
    return static_cast<std::int32_t>(std::clamp(std::lround(pixel * 65535.0 / span), 0L, 65535L));
}

void Win32Mouse::MoveTo(int x, int y) {
    // With MOUSEEVENTF_ABSOLUTE, SendInput takes no pixels: 0 to 65535 span the primary screen in
    // each direction, whatever its size.
    Send(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, AbsoluteMouseUnits(x, GetSystemMetrics(SM_CXSCREEN)),
         AbsoluteMouseUnits(y, GetSystemMetrics(SM_CYSCREEN)));
}

void Win32Mouse::LeftDown() {
    Send(MOUSEEVENTF_LEFTDOWN);
}

void Win32Mouse::LeftUp() {
    Send(MOUSEEVENTF_LEFTUP);
}

}  // namespace kestro::win32
