/*
 * Shows the dialog for an account the user already has, over ExistingAccountForm. Proc limits the
 * lengths of the two edit boxes, and OK copies them into the form's entries and runs PressOk with
 * the dialog disabled. OnOk then either ends the dialog or moves the focus to the field the form
 * names.
 */
#include "existing_account_dialog.h"

#include "dialog_items.h"
#include "existing_account_dialog_ids.h"

namespace kestro::app {

void ExistingAccountDialog::OnOk(HWND window) {
    form_.entries.accountNumber = ItemText(window, IDC_EA_NUMBER);
    form_.entries.password = ItemText(window, IDC_EA_PASSWORD);
    // The whole dialog is disabled while PressOk runs, so a second click cannot start another one.
    const FormStep<ExistingAccountField> step = WithDialogDisabled(window, [&] { return form_.PressOk(); });
    if (step.done) {
        EndDialog(window, IDOK);
    } else if (step.focus != ExistingAccountField::None) {
        // With None, the focus stays where WithDialogDisabled put it back.
        FocusItem(window, step.focus == ExistingAccountField::AccountNumber ? IDC_EA_NUMBER : IDC_EA_PASSWORD);
    }
}

INT_PTR CALLBACK ExistingAccountDialog::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = DialogObject<ExistingAccountDialog>(window, message, lParam);
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessageW(window, IDC_EA_NUMBER, EM_LIMITTEXT, kAccountNumberLimit, 0);
        SendDlgItemMessageW(window, IDC_EA_PASSWORD, EM_LIMITTEXT, kPasswordLimit, 0);
        return TRUE;
    case WM_COMMAND:
        return OkOrCancel(window, wParam, [&] { self->OnOk(window); }) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

bool ExistingAccountDialog::Run(HWND owner) {
    // True only when the dialog ended with IDOK, which OnOk sends only when the form's step is
    // done.
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_EXISTING_ACCOUNT), owner, Proc,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

}  // namespace kestro::app
