/*
 * Keeps a NewAccountForm's entries and the dialog's controls in step. Init copies the entries into
 * the controls, sets each text limit and fills the how-heard list, and Read copies the controls
 * back. OK reads first, then takes the form's step: it closes the dialog when the step is done, or
 * focuses the control of the field the step names. The service buttons change the entries' country
 * at once and relabel town, county and postcode. Run hands this object to Proc through the
 * dialog's creation parameter.
 */
#include "new_account_dialog.h"

#include "dialog_items.h"
#include "existing_account_dialog.h"
#include "new_account_dialog_ids.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

// One text box: its control, the entry string it shows and edits (a pointer to member), and its
// character limit.
struct TextBox {
    int id;
    std::string NewAccountEntries::*text;
    int limit;
};

// Init and Read both walk this table, so a new text field needs a row here and a case in ControlOf
// for the same control.
const TextBox kTextBoxes[] = {
    {IDC_NA_EMAIL, &NewAccountEntries::email, kAccountTextLimit},
    {IDC_NA_PASSWORD, &NewAccountEntries::password, kPasswordLimit},
    {IDC_NA_CONFIRM, &NewAccountEntries::confirmPassword, kPasswordLimit},
    {IDC_NA_CONTACT, &NewAccountEntries::contactName, kAccountTextLimit},
    {IDC_NA_COMPANY, &NewAccountEntries::company, kAccountTextLimit},
    {IDC_NA_LINE1, &NewAccountEntries::line1, kAccountTextLimit},
    {IDC_NA_LINE2, &NewAccountEntries::line2, kAccountTextLimit},
    {IDC_NA_LINE3, &NewAccountEntries::line3, kAccountTextLimit},
    {IDC_NA_TOWN, &NewAccountEntries::town, kAccountTextLimit},
    {IDC_NA_COUNTY, &NewAccountEntries::county, kAccountTextLimit},
    {IDC_NA_POSTCODE, &NewAccountEntries::postcode, kPostcodeLimit},
};

// Maps the field the form wants focused to its control; None, or any value not listed, gives 0.
int ControlOf(NewAccountField field) {
    switch (field) {
    case NewAccountField::Email: return IDC_NA_EMAIL;
    case NewAccountField::Password: return IDC_NA_PASSWORD;
    case NewAccountField::ConfirmPassword: return IDC_NA_CONFIRM;
    case NewAccountField::ContactName: return IDC_NA_CONTACT;
    case NewAccountField::Company: return IDC_NA_COMPANY;
    case NewAccountField::Line1: return IDC_NA_LINE1;
    case NewAccountField::Line2: return IDC_NA_LINE2;
    case NewAccountField::Line3: return IDC_NA_LINE3;
    case NewAccountField::Town: return IDC_NA_TOWN;
    case NewAccountField::County: return IDC_NA_COUNTY;
    case NewAccountField::Postcode: return IDC_NA_POSTCODE;
    case NewAccountField::None: break;
    }
    return 0;
}

}  // namespace

void NewAccountDialog::Init(HWND window) {
    const NewAccountEntries& e = form_.entries;
    for (const TextBox& box : kTextBoxes) {
        // The limit is set before the text, and it applies to what the user types.
        SendDlgItemMessageW(window, box.id, EM_LIMITTEXT, static_cast<WPARAM>(box.limit), 0);
        SetItemText(window, box.id, e.*box.text);
    }
    // Any country other than "US", an empty one included, checks the UK button.
    CheckRadioButton(window, IDC_NA_UK, IDC_NA_US, e.country == "US" ? IDC_NA_US : IDC_NA_UK);
    CheckDlgButton(window, IDC_NA_HTMLMAIL, e.htmlMail ? BST_CHECKED : BST_UNCHECKED);
    // Likewise, any charge option other than the reseller one shows as card.
    CheckRadioButton(window, IDC_NA_CHARGE_CARD, IDC_NA_CHARGE_RESELLER,
                     e.chargeOption == kResellerChargeOption ? IDC_NA_CHARGE_RESELLER : IDC_NA_CHARGE_CARD);
    HWND howHeard = GetDlgItem(window, IDC_NA_HOWHEARD);
    // Each choice keeps its source id as item data, and Read returns that id. The item whose id
    // equals the entry's howHeard is selected; when none matches, no item is selected.
    for (const HowHeardChoice& choice : HowHeardChoices()) {
        const auto index = SendMessageW(howHeard, CB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(win32::ToWide(choice.text).c_str()));
        SendMessageW(howHeard, CB_SETITEMDATA, static_cast<WPARAM>(index), choice.sourceId);
        if (choice.sourceId == e.howHeard) SendMessageW(howHeard, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    RenderLabels(window);
}

// The labels follow form_.entries.country, so the radio-button handler sets the country before
// calling this.
void NewAccountDialog::RenderLabels(HWND window) const {
    const NewAccountLabels labels = NewAccountLabelsFor(form_.entries.country);
    SetItemText(window, IDC_NA_TOWN_LABEL, labels.town);
    SetItemText(window, IDC_NA_COUNTY_LABEL, labels.county);
    SetItemText(window, IDC_NA_POSTCODE_LABEL, labels.postcode);
}

void NewAccountDialog::Read(HWND window) {
    NewAccountEntries& e = form_.entries;
    for (const TextBox& box : kTextBoxes) e.*box.text = ItemText(window, box.id);
    // An unchecked US button reads as "UK", matching Init's default.
    e.country = IsDlgButtonChecked(window, IDC_NA_US) == BST_CHECKED ? "US" : "UK";
    e.htmlMail = IsDlgButtonChecked(window, IDC_NA_HTMLMAIL) == BST_CHECKED;
    e.chargeOption = IsDlgButtonChecked(window, IDC_NA_CHARGE_RESELLER) == BST_CHECKED ? kResellerChargeOption
                                                                                     : kCardChargeOption;
    // With no item selected (CB_ERR), howHeard is stored as 0.
    const auto index = SendDlgItemMessageW(window, IDC_NA_HOWHEARD, CB_GETCURSEL, 0, 0);
    e.howHeard = index == CB_ERR
                     ? 0
                     : static_cast<int>(SendDlgItemMessageW(window, IDC_NA_HOWHEARD, CB_GETITEMDATA,
                                                            static_cast<WPARAM>(index), 0));
}

void NewAccountDialog::OnOk(HWND window) {
    // Read comes first so that the form judges what is on screen, not the entries as they were at
    // Init.
    Read(window);
    const FormStep<NewAccountField> step = WithDialogDisabled(window, [&] { return form_.PressOk(); });
    // When the step is not done and names no field, the dialog stays open unchanged.
    if (step.done) {
        EndDialog(window, IDOK);
    } else if (step.focus != NewAccountField::None) {
        FocusItem(window, ControlOf(step.focus));
    }
}

// The existing-account dialog gets this dialog's instance, session and messages and is owned by
// this window. If it succeeds, this dialog also ends with IDOK, so Run returns true; otherwise
// this dialog stays open.
void NewAccountDialog::OnExisting(HWND window) {
    ExistingAccountDialog existing(instance_, session_, messages_);
    if (existing.Run(window)) EndDialog(window, IDOK);
}

INT_PTR CALLBACK NewAccountDialog::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // For messages where DialogObject yields no object, Proc returns FALSE and default handling
    // applies.
    auto* self = DialogObject<NewAccountDialog>(window, message, lParam);
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        self->Init(window);
        FocusItem(window, IDC_NA_EMAIL);  // the first box to fill in, rather than the service choice
        return FALSE;                     // FALSE: the focus is set
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_NA_UK:
        case IDC_NA_US:
            // Only clicks change the country. Other notifications from these buttons are still
            // answered with TRUE.
            if (HIWORD(wParam) == BN_CLICKED) {
                self->form_.entries.country = LOWORD(wParam) == IDC_NA_US ? "US" : "UK";
                self->RenderLabels(window);
            }
            return TRUE;
        case IDOK:
            self->OnOk(window);
            return TRUE;
        case IDC_NA_EXISTING:
            self->OnExisting(window);
            return TRUE;
        case IDCANCEL:  // the Cancel button, Esc and the close box: no account
            EndDialog(window, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Returns true only for IDOK, from a done OK step or a found existing account. Cancel, and any
// failure to show the dialog, give false.
bool NewAccountDialog::Run(HWND owner) {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_NEW_ACCOUNT), owner, Proc,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

}  // namespace kestro::app
