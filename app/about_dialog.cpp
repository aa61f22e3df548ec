#include "about_dialog.h"

#include "about_dialog_ids.h"
#include "dialog_items.h"

namespace kestro::app {

namespace {

INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* text = DialogObject<const std::string>(window, message, lParam);
    if (!text) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        SetItemText(window, IDC_AB_TEXT, *text);
        // The OK button has the focus, not the text box, which would start with all its text selected.
        FocusItem(window, IDOK);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(window, IDOK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void ShowAboutDialog(HINSTANCE instance, const std::string& text) {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), nullptr, Proc,
                    reinterpret_cast<LPARAM>(&text));
}

}  // namespace kestro::app
