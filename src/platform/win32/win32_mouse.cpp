#include "platform/win32/win32_mouse.h"

#include <windows.h>

namespace kestro::win32 {

ScreenSize Win32Mouse::Screen() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32Mouse::Event(std::uint32_t flags, std::int32_t dx, std::int32_t dy) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.dwFlags = flags;
    // One input record: the same event mouse_event makes, through the call that replaced it.
    SendInput(1, &in, sizeof(INPUT));
}

}  // namespace kestro::win32
