/*
 * Runs the modal change-e-mail-address dialog. ShowChangeAddressDialog builds a Dialog holding a
 * ChangeAddressForm over the session and passes it as the init parameter, which Proc recovers
 * through DialogObject. OK copies the new address into the form and runs PressOk with the dialog
 * disabled; success ends the dialog with IDOK, failure returns the focus to the address box.
 */
#include "change_address_dialog.h"

#include "change_address_dialog_ids.h"
#include "dialog_items.h"

namespace kestro::app {

namespace {

struct Dialog {
    const IdentityClass& identity;
    ChangeAddressForm form;
};

INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = DialogObject<Dialog>(window, message, lParam);
    if (!d) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        // Shows the account number, and "not known here" in place of an empty stored address.
        SetItemText(window, IDC_CA_CURRENT,
                    "Account " + std::to_string(d->identity.COID) + ": the e-mail address is now " +
                        (d->identity.CO_e_mail_address.empty() ? std::string("not known here")
                                                              : d->identity.CO_e_mail_address) + ".");
        SendDlgItemMessageW(window, IDC_CA_NEW, EM_LIMITTEXT, kEmailAddressLimit, 0);
        return TRUE;
    case WM_COMMAND:
        return OkOrCancel(window, wParam, [&] {
                   d->form.newAddress = ItemText(window, IDC_CA_NEW);
                   if (WithDialogDisabled(window, [&] { return d->form.PressOk(); })) {
                       EndDialog(window, IDOK);
                   } else {
                       FocusItem(window, IDC_CA_NEW);
                   }
               })
                   ? TRUE
                   : FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

bool ShowChangeAddressDialog(HINSTANCE instance, Session& session) {
    // d lives in this frame, which outlasts the modal loop, so Proc's pointer stays valid.
    Dialog d{session.identity, ChangeAddressForm(session.talk, session.link, session.link.ui)};
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_CHANGE_ADDRESS), nullptr, Proc,
                           reinterpret_cast<LPARAM>(&d)) == IDOK;
}

}  // namespace kestro::app
