#pragma once
// What the dialog windows share: the texts of their controls in UTF-8, the object a dialog works
// for, and moving the keyboard focus to a field.
#include <windows.h>

#include <string>

namespace kestro::app {

std::string ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::string& text);

// Moves the keyboard focus to the control as the Tab key does (so the default button follows) and
// selects the text of an edit box.
void FocusItem(HWND dialog, int id);

// The object behind a dialog: handed over as the lParam of WM_INITDIALOG (DialogBoxParamW,
// CreateDialogParamW) and kept in the dialog's DWLP_USER slot. nullptr for the messages that come
// before WM_INITDIALOG.
template <typename T>
T* DialogObject(HWND dialog, UINT message, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return reinterpret_cast<T*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Runs work with the dialog disabled, so that the user can't press a button again while it waits
// for the server (the transport keeps the messages flowing) or while a message box is open; the
// focus comes back to where it was.
template <typename Work>
auto WithDialogDisabled(HWND dialog, Work work) {
    HWND focus = GetFocus();
    EnableWindow(dialog, FALSE);
    auto result = work();
    EnableWindow(dialog, TRUE);
    if (focus && IsWindow(focus)) SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    return result;
}

// The OK and Cancel commands of a modal dialog: OK runs onOk (which ends the dialog when it is
// done); Cancel (the button, Esc, the close box) ends it. False for any other command.
template <typename OnOk>
bool OkOrCancel(HWND dialog, WPARAM wParam, OnOk onOk) {
    if (LOWORD(wParam) == IDOK) {
        onOk();
        return true;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return true;
    }
    return false;
}

}  // namespace kestro::app
