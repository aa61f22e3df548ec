/*
 * Shows a modal window with the given text. The on-line button ends it with IDC_CH_ONLINE, which
 * ShowChargingOptionDialog turns into true; OK and Cancel end it with IDCANCEL.
 */
#include "charging_option_dialog.h"

#include "charging_option_dialog_ids.h"
#include "dialog_items.h"

namespace kestro::app {

namespace {

INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* text = DialogObject<const std::string>(window, message, lParam);
    if (!text) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        SetItemText(window, IDC_CH_TEXT, *text);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CH_ONLINE: EndDialog(window, IDC_CH_ONLINE); return TRUE;
        case IDOK:
        // OK counts as Cancel, so only the on-line button gives true.
        case IDCANCEL: EndDialog(window, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

bool ShowChargingOptionDialog(HINSTANCE instance, const std::string& text) {
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_CHARGING), nullptr, Proc, reinterpret_cast<LPARAM>(&text)) ==
           IDC_CH_ONLINE;
}

}  // namespace kestro::app
