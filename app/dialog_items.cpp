/*
 * Converts control texts between the dialogs' UTF-8 strings and the wide Win32 calls, and moves
 * the keyboard focus to a control.
 */
#include "dialog_items.h"

#include "platform/win32/wide.h"

namespace kestro::app {

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int n = GetWindowTextLengthW(item);
    // Has one extra slot for the terminator GetWindowTextW writes, which resize then drops, so an
    // empty control gives an empty string.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(item, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return win32::ToUtf8(text);
}

void SetItemText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, win32::ToWide(text).c_str());
}

void FocusItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return;
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    SendMessageW(item, EM_SETSEL, 0, -1);
}

}  // namespace kestro::app
