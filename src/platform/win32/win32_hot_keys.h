#pragma once
// System-wide hot keys registered for one window: each press arrives at that window as WM_HOTKEY
// with the number in wParam, which its procedure hands to the core.
#include <set>

#include "platform/hot_keys.h"

struct HWND__;

namespace kestro::win32 {

class Win32HotKeys final : public HotKeys {
public:
    explicit Win32HotKeys(HWND__* window) : window_(window) {}
    // Releases every combination still held.
    ~Win32HotKeys() override;
    Win32HotKeys(const Win32HotKeys&) = delete;
    Win32HotKeys& operator=(const Win32HotKeys&) = delete;

    bool Register(int id, const HotKeyCombination& combination) override;
    void Unregister(int id) override;

private:
    HWND__* window_;
    std::set<int> held_;
};

}  // namespace kestro::win32
