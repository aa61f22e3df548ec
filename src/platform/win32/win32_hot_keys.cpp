#include "platform/win32/win32_hot_keys.h"

#include <windows.h>

namespace kestro::win32 {

Win32HotKeys::~Win32HotKeys() {
    for (int id : held_) UnregisterHotKey(window_, id);
}

bool Win32HotKeys::Register(int id, const HotKeyCombination& combination) {
    // RegisterHotKey with a number the window already uses does not replace its combination: the
    // old one would stay registered beside the new one. So the old one goes first.
    Unregister(id);
    const UINT modifiers = combination.modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    // MOD_NOREPEAT: a key held down sends one WM_HOTKEY instead of one per auto-repeat, so holding
    // the hot key does not call the window up again and again. Systems before Windows 7 refuse the
    // flag (an error other than "already registered"); they get the combination without it.
    BOOL ok = RegisterHotKey(window_, id, modifiers | MOD_NOREPEAT, combination.virtualKey);
    if (!ok && GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED) {
        ok = RegisterHotKey(window_, id, modifiers, combination.virtualKey);
    }
    if (ok) held_.insert(id);
    return ok != FALSE;
}

void Win32HotKeys::Unregister(int id) {
    if (held_.erase(id) != 0) UnregisterHotKey(window_, id);
}

}  // namespace kestro::win32
