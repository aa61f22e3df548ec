/*
 * Runs the definitions editor's access prompt over an EditorAccess. RunEditorAccessPrompt opens
 * the access and hands it to Proc, Render copies its state into the controls, and OK passes both
 * typed passwords to PressOk. The dialog ends once the outcome is no longer Pending, or on Cancel.
 * Otherwise it shows the new state with both boxes emptied.
 */
#include "editor_access_dialog.h"

#include "common/pbkdf2_password_hasher.h"
#include "dialog_items.h"
#include "editor_access_dialog_ids.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

// Both password boxes are limited to this many characters in WM_INITDIALOG.
constexpr int kEditorPasswordLimit = 128;

void Render(HWND window, const EditorAccessState& s) {
    SetWindowTextW(window, win32::ToWide(s.caption).c_str());
    SetItemText(window, IDC_EDP_PROMPT, s.prompt);
    SetItemText(window, IDC_EDP_PASSWORD_LABEL, s.passwordLabel);
    SetItemText(window, IDC_EDP_CONFIRM_LABEL, s.confirmLabel);
    SetItemText(window, IDC_EDP_MESSAGE, s.message);
    for (int id : {IDC_EDP_CONFIRM_LABEL, IDC_EDP_CONFIRM}) {
        ShowWindow(GetDlgItem(window, id), s.confirmShown ? SW_SHOW : SW_HIDE);
    }
    // When OK is disabled, the password box and its label are disabled with it, and the focus goes
    // to Cancel instead.
    for (int id : {IDOK, IDC_EDP_PASSWORD_LABEL, IDC_EDP_PASSWORD}) EnableWindow(GetDlgItem(window, id), s.okEnabled);
    FocusItem(window, s.okEnabled ? IDC_EDP_PASSWORD : IDCANCEL);
}

void OnOk(HWND window, EditorAccess& access) {
    std::string password = ItemText(window, IDC_EDP_PASSWORD);
    std::string confirmation = ItemText(window, IDC_EDP_CONFIRM);
    access.PressOk(password, confirmation);
    ForgetText(password);
    ForgetText(confirmation);
    if (access.State().outcome != EditorAccessOutcome::Pending) {
        EndDialog(window, IDOK);
        return;
    }
    // Every answer is typed afresh; the boxes empty after the new message is up.
    Render(window, access.State());
    SetItemText(window, IDC_EDP_PASSWORD, "");
    SetItemText(window, IDC_EDP_CONFIRM, "");
}

INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* access = DialogObject<EditorAccess>(window, message, lParam);
    if (!access) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        for (int id : {IDC_EDP_PASSWORD, IDC_EDP_CONFIRM}) {
            SendDlgItemMessageW(window, id, EM_LIMITTEXT, kEditorPasswordLimit, 0);
        }
        Render(window, access->State());
        return FALSE;  // Render placed the focus
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // While the state disables OK, Enter and the OK button do nothing but are still
            // reported as handled.
            if (access->State().okEnabled) OnOk(window, *access);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            // The access is told of the cancel before the dialog ends, so its outcome is settled
            // by the time Run reads it.
            access->PressCancel();
            EndDialog(window, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

EditorAccessOutcome RunEditorAccessPrompt(HWND owner, EditorAccess& access) {
    // Opened before the dialog, so the first Render already shows the fresh state.
    access.Open();
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_EDITOR_ACCESS), owner, Proc,
                    reinterpret_cast<LPARAM>(&access));
    // A dialog that could not be shown ends no differently from one closed.
    access.PressCancel();
    return access.State().outcome;
}

}  // namespace kestro::app
