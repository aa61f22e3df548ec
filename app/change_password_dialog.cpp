/*
 * Runs the modal change-password dialog as a ChangePasswordStep. ChangePassword clears the form's
 * entries and opens the dialog with this object as its parameter, which Proc recovers through
 * DialogObject. OK reads the three boxes into the form and runs PressOk with the dialog disabled,
 * then either ends with IDOK or moves the focus to the field the form names.
 */
#include "change_password_dialog.h"

#include "change_password_dialog_ids.h"
#include "dialog_items.h"

namespace kestro::app {

namespace {

// Gives 0 for None, which OnOk never passes here.
int ControlOf(ChangePasswordField field) {
    switch (field) {
    case ChangePasswordField::OldPassword: return IDC_CP_OLD;
    case ChangePasswordField::NewPassword: return IDC_CP_NEW;
    case ChangePasswordField::ConfirmPassword: return IDC_CP_CONFIRM;
    case ChangePasswordField::None: break;
    }
    return 0;
}

}  // namespace

void ChangePasswordDialog::OnOk(HWND window) {
    form_.entries = {ItemText(window, IDC_CP_OLD), ItemText(window, IDC_CP_NEW), ItemText(window, IDC_CP_CONFIRM)};
    const FormStep<ChangePasswordField> step = WithDialogDisabled(window, [&] { return form_.PressOk(); });
    if (step.done) {
        EndDialog(window, IDOK);
    } else if (step.focus != ChangePasswordField::None) {
        FocusItem(window, ControlOf(step.focus));
    }
}

INT_PTR CALLBACK ChangePasswordDialog::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = DialogObject<ChangePasswordDialog>(window, message, lParam);
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        SetItemText(window, IDC_CP_INTRO, ChangePasswordIntro(self->identity_));
        for (int id : {IDC_CP_OLD, IDC_CP_NEW, IDC_CP_CONFIRM}) {
            SendDlgItemMessageW(window, id, EM_LIMITTEXT, kPasswordLimit, 0);
        }
        return TRUE;
    case WM_COMMAND:
        return OkOrCancel(window, wParam, [&] { self->OnOk(window); }) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

bool ChangePasswordDialog::ChangePassword() {
    // Cleared so a second opening does not start from the last passwords.
    form_.entries = {};
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_CHANGE_PASSWORD), nullptr, Proc,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

}  // namespace kestro::app
