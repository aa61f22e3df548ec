#pragma once
// Timers of one window: each tick arrives at that window as WM_TIMER with the number in wParam,
// which its procedure hands to the core.
#include "platform/window_timers.h"

struct HWND__;

namespace kestro::win32 {

class Win32WindowTimers final : public WindowTimers {
public:
    explicit Win32WindowTimers(HWND__* window) : window_(window) {}

    void Start(int id, unsigned intervalMs) override;
    void Stop(int id) override;

private:
    HWND__* window_;
};

}  // namespace kestro::win32
