#include "platform/win32/win32_window_timers.h"

#include <windows.h>

namespace kestro::win32 {

void Win32WindowTimers::Start(int id, unsigned intervalMs) {
    // SetTimer with a number the window already uses replaces that timer: it starts again from
    // now with the new interval, which is what Start promises. WM_TIMER is made only when the
    // thread's queue holds nothing else, and never twice for one timer, so ticks don't pile up.
    SetTimer(window_, static_cast<UINT_PTR>(id), intervalMs, nullptr);
}

void Win32WindowTimers::Stop(int id) {
    // A WM_TIMER already taken into the queue may still arrive after KillTimer: a tick handler
    // must not mind one late tick.
    KillTimer(window_, static_cast<UINT_PTR>(id));
}

}  // namespace kestro::win32
