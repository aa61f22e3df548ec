/*
 * Puts a modal dialog in front of a DefinitionsEditor. Init fills the combo boxes and labels once,
 * Render copies the editor's state into every control, and ReadForm copies the controls back into
 * the editor's form and options. Command reads the options on every command and reads the whole
 * form before each operation that uses it. It then calls the editor and renders again. The window
 * handle is set in WM_INITDIALOG and cleared when Run returns, so ReadForm and Render do nothing
 * while no dialog is open.
 */
#include "definitions_editor_dialog.h"

#include <string>
#include <vector>

#include "definitions_editor_ids.h"
#include "dialog_items.h"
#include "interfacing/speed_names.h"
#include "interfacing/user_definition_form.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

// Each row pairs the combo box that chooses what a condition tests with the edit box for its text,
// with row 0 being condition 1. Render and ReadForm walk the rows in the same order as the form's
// first, further[0] and further[1].
constexpr int kConditionControls[3][2] = {
    {IDC_DE_COND1_LABEL, IDC_DE_COND1_TEXT},
    {IDC_DE_COND2_LABEL, IDC_DE_COND2_TEXT},
    {IDC_DE_COND3_LABEL, IDC_DE_COND3_TEXT},
};

// The wide temporary lives until the end of the full expression, so its pointer stays valid for
// the whole synchronous send.
void AddString(HWND dialog, int id, UINT message, const std::string& text) {
    SendDlgItemMessageW(dialog, id, message, 0, reinterpret_cast<LPARAM>(win32::ToWide(text).c_str()));
}

// Clears the list box first, so the rows replace its contents instead of adding to them. The rows
// go in in vector order.
void FillList(HWND dialog, int id, const std::vector<std::string>& rows) {
    SendDlgItemMessageW(dialog, id, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows) AddString(dialog, id, LB_ADDSTRING, row);
}

// Chooses the combo box entry of the text; the first (empty) entry when there is none.
void ChooseInCombo(HWND dialog, int id, const std::string& text) {
    // A start index of -1 searches the whole list for an exact match of the text, ignoring case.
    const LRESULT found =
        SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(win32::ToWide(text).c_str()));
    // Falls back to index 0, which Init fills with the empty entry, so an unknown label shows as
    // blank instead of keeping the previous choice.
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, found == CB_ERR ? 0 : static_cast<WPARAM>(found), 0);
}

std::string ComboText(HWND dialog, int id) {
    // CB_ERR means no list entry is selected.
    const LRESULT i = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR) return ItemText(dialog, id);  // typed into an editable combo box
    // The buffer is sized to the entry's length without a terminator, and ToUtf8 reads it through
    // c_str().
    std::wstring text(static_cast<std::size_t>(SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)), L'\0');
    SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    return win32::ToUtf8(text.c_str());
}

// For example, ("Title", "Report") gives "Title: Report".
std::string InformationLine(const char* name, const std::string& text) { return std::string(name) + ": " + text; }

}  // namespace

// DialogBoxParamW blocks until the dialog ends and hands this object to Proc as the WM_INITDIALOG
// lParam. Clearing window_ afterwards turns later ReadForm and Render calls into no-ops.
void DefinitionsEditorDialog::Run(HWND owner) {
    DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_DEFINITIONS_EDITOR), owner, Proc, reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
}

void DefinitionsEditorDialog::Init() {
    std::vector<std::string> labels;
    // The first condition's combo box takes a list of its own, and the two further conditions
    // share a second list. Each list starts with the empty entry that ChooseInCombo falls back on.
    InterfaceDefClass::GetCommandAndParmForComboLoadMain(labels);
    AddString(window_, IDC_DE_COND1_LABEL, CB_ADDSTRING, "");
    for (const std::string& l : labels) AddString(window_, IDC_DE_COND1_LABEL, CB_ADDSTRING, l);
    labels.clear();
    InterfaceDefClass::GetCommandAndParmForComboLoad(labels);
    // Starts at 1 because row 0 was filled above from the main list.
    for (int c = 1; c < 3; ++c) {
        AddString(window_, kConditionControls[c][0], CB_ADDSTRING, "");
        for (const std::string& l : labels) AddString(window_, kConditionControls[c][0], CB_ADDSTRING, l);
    }
    for (const SpeedName& s : SpeedNames()) AddString(window_, IDC_DE_SPEED, CB_ADDSTRING, s.name);
    // The target combo box lists slots 1 to kUserSlots, and index 0 (slot 1) is chosen to start.
    // Command passes the zero-based index, so index i stands for slot i + 1.
    for (int slot = 1; slot <= kUserSlots; ++slot) AddString(window_, IDC_DE_TARGET, CB_ADDSTRING, std::to_string(slot));
    SendDlgItemMessageW(window_, IDC_DE_TARGET, CB_SETCURSEL, 0, 0);
    const auto& options = OptionLetters();
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The option boxes have consecutive ids from IDC_DE_OPTION_FIRST, one for each entry of
        // OptionLetters in its order. Render and ReadForm rely on the same order.
        SetItemText(window_, IDC_DE_OPTION_FIRST + static_cast<int>(i), options[i].label);
    }
    for (int i = 0; i < 5; ++i) SetItemText(window_, IDC_DE_UPPER_FIRST + i, kUpperCaseBoxLabels[i]);
    // Shows the editor's current state straight away.
    Render();
}

void DefinitionsEditorDialog::Render() {
    if (!window_) return;
    const DefinitionsEditorState& s = editor_.State();
    FillList(window_, IDC_DE_SLOTS, s.rows);
    // Selects the row whose slot is the current slot. If none matches, the list is left with no
    // selection, since LB_RESETCONTENT cleared it.
    for (std::size_t i = 0; i < s.slotOf.size(); ++i) {
        if (s.slotOf[i] == s.slot) SendDlgItemMessageW(window_, IDC_DE_SLOTS, LB_SETCURSEL, i, 0);
    }
    // Five lines in a fixed order. Command casts the chosen line's index to InformationText, so
    // this order must match that enumeration's values.
    FillList(window_, IDC_DE_INFO,
             {InformationLine("Title", s.info.ForegroundTitle), InformationLine("Child title", s.info.ChildTitle),
              InformationLine("Child text", s.info.ChildText),
              InformationLine("First window text", s.info.FirstWindowText),
              InformationLine("Running applications", s.info.RunningApps)});
    const UserDefinitionForm& f = s.form;
    SetItemText(window_, IDC_DE_DESC, f.description);
    // Pointers into the form, so that one loop covers the first condition and the two further
    // ones.
    const ConditionRow* rows[3] = {&f.first, &f.further[0], &f.further[1]};
    for (int c = 0; c < 3; ++c) {
        ChooseInCombo(window_, kConditionControls[c][0], rows[c]->label);
        SetItemText(window_, kConditionControls[c][1], rows[c]->text);
    }
    SetItemText(window_, IDC_DE_BUTTON1, f.button1);
    SetItemText(window_, IDC_DE_BUTTON2, f.button2);
    // Sets the speed combo box's text instead of choosing an entry, and ReadForm reads it back the
    // same way with ItemText.
    SetItemText(window_, IDC_DE_SPEED, f.speed);
    SetItemText(window_, IDC_DE_START1, f.startKeys1);
    SetItemText(window_, IDC_DE_END1, f.endKeys1);
    SetItemText(window_, IDC_DE_START2, f.startKeys2);
    SetItemText(window_, IDC_DE_END2, f.endKeys2);
    SetItemText(window_, IDC_DE_FIELDS, FieldRowsText(f.fields));
    const auto& options = OptionLetters();
    for (std::size_t i = 0; i < options.size(); ++i) {
        // A box is checked when its letter appears anywhere in the form's options string.
        CheckDlgButton(window_, IDC_DE_OPTION_FIRST + static_cast<int>(i),
                       f.options.find(options[i].letter) != std::string::npos ? BST_CHECKED : BST_UNCHECKED);
    }
    std::string lines;
    // Each line ends in CRLF, which a multi-line edit control needs to break lines.
    for (const std::string& l : s.testLines) lines += l + "\r\n";
    SetItemText(window_, IDC_DE_TEST_LINES, lines);
    SetItemText(window_, IDC_DE_MESSAGE, s.message);
    CheckDlgButton(window_, IDC_DE_ALLUPPER, s.options.allUpperCase ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 5; ++i) {
        CheckDlgButton(window_, IDC_DE_UPPER_FIRST + i,
                       s.options.upperCaseBoxes[static_cast<std::size_t>(i)] ? BST_CHECKED : BST_UNCHECKED);
    }
    SetItemText(window_, IDC_DE_COUNTRY_UK, s.options.countryUk);
    SetItemText(window_, IDC_DE_COUNTRY_US, s.options.countryUs);
    // Only these three buttons follow editable. The copy, test and option buttons stay enabled.
    for (int id : {IDC_DE_SAVE, IDC_DE_DELETE, IDC_DE_SEND}) EnableWindow(GetDlgItem(window_, id), s.editable);
}

void DefinitionsEditorDialog::ReadForm() {
    if (!window_) return;
    UserDefinitionForm& f = editor_.Form();
    f.description = ItemText(window_, IDC_DE_DESC);
    ConditionRow* rows[3] = {&f.first, &f.further[0], &f.further[1]};
    for (int c = 0; c < 3; ++c) {
        rows[c]->label = ComboText(window_, kConditionControls[c][0]);
        rows[c]->text = ItemText(window_, kConditionControls[c][1]);
    }
    f.button1 = ItemText(window_, IDC_DE_BUTTON1);
    f.button2 = ItemText(window_, IDC_DE_BUTTON2);
    f.speed = ItemText(window_, IDC_DE_SPEED);
    f.startKeys1 = ItemText(window_, IDC_DE_START1);
    f.endKeys1 = ItemText(window_, IDC_DE_END1);
    f.startKeys2 = ItemText(window_, IDC_DE_START2);
    f.endKeys2 = ItemText(window_, IDC_DE_END2);
    f.fields = FieldRowsOfText(ItemText(window_, IDC_DE_FIELDS));
    // The letters the editor offers follow their boxes; any other letter stays as it was.
    std::string options;
    // Unoffered letters are kept first, in their old order, and then the checked offered letters
    // are added in OptionLetters order. For example, an unknown letter plus an offered one comes
    // back as the unknown letter, followed by the offered one only if its box is checked.
    for (char c : f.options) {
        bool offered = false;
        for (const OptionLetter& o : OptionLetters()) offered = offered || o.letter == c;
        if (!offered) options += c;
    }
    const auto& offered = OptionLetters();
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (IsDlgButtonChecked(window_, IDC_DE_OPTION_FIRST + static_cast<int>(i)) == BST_CHECKED) {
            options += offered[i].letter;
        }
    }
    f.options = options;
    // The program options are read as well, so every operation that reads the form also sees the
    // current option boxes.
    ReadOptions();
}

// Unlike ReadForm, this does not check window_, because its callers run only while the dialog is
// open.
void DefinitionsEditorDialog::ReadOptions() {
    ProgramOptions& o = editor_.Options();
    o.allUpperCase = IsDlgButtonChecked(window_, IDC_DE_ALLUPPER) == BST_CHECKED;
    for (int i = 0; i < 5; ++i) {
        o.upperCaseBoxes[static_cast<std::size_t>(i)] = IsDlgButtonChecked(window_, IDC_DE_UPPER_FIRST + i) == BST_CHECKED;
    }
    o.countryUk = ItemText(window_, IDC_DE_COUNTRY_UK);
    o.countryUs = ItemText(window_, IDC_DE_COUNTRY_US);
}

void DefinitionsEditorDialog::Command(int id, int notification) {
    ReadOptions();  // kept whatever the command: only Save options stores them
    switch (id) {
    case IDC_DE_SLOTS: {
        // Only a change of selection acts. Other list notifications return without rendering.
        if (notification != LBN_SELCHANGE) return;
        const LRESULT row = SendDlgItemMessageW(window_, IDC_DE_SLOTS, LB_GETCURSEL, 0, 0);
        const auto& slots = editor_.State().slotOf;
        // The row index maps to a slot through slotOf, the same vector Render selected from.
        // LB_ERR (-1) and rows past its end are ignored.
        if (row >= 0 && static_cast<std::size_t>(row) < slots.size()) editor_.Select(slots[static_cast<std::size_t>(row)]);
        break;
    }
    case IDC_DE_COPY1:
    case IDC_DE_COPY2:
    case IDC_DE_COPY3: {
        const LRESULT line = SendDlgItemMessageW(window_, IDC_DE_INFO, LB_GETCURSEL, 0, 0);
        // With no information line chosen, nothing is copied and nothing is rendered.
        if (line < 0) return;
        ReadForm();
        // The copy ids are consecutive, so the subtraction gives 0, 1 or 2 for conditions 1 to 3.
        editor_.CopyInformation(static_cast<InformationText>(line), id - IDC_DE_COPY1);
        break;
    }
    case IDC_DE_COPYTO:
        ReadForm();
        // Passes the selected index, which is zero-based while the listed slots start at 1.
        editor_.CopyToUserSlot(static_cast<int>(SendDlgItemMessageW(window_, IDC_DE_TARGET, CB_GETCURSEL, 0, 0)));
        break;
    case IDC_DE_SAVE:
        ReadForm();
        editor_.Save();
        break;
    case IDC_DE_DELETE:
        // Delete and Send do not read the form, and the Render that follows writes the editor's
        // form over whatever was typed but not yet read.
        editor_.Delete();
        break;
    case IDC_DE_SEND:
        editor_.Send(upload_);
        break;
    case IDC_DE_TEST:
        ReadForm();
        editor_.Test();
        break;
    case IDC_DE_SAVE_OPTIONS:
        ReadForm();
        editor_.SaveOptions();
        break;
    default:
        // Any other control, such as an edit box reporting changes, returns without rendering, so
        // text being typed is not overwritten.
        return;
    }
    Render();
}

INT_PTR CALLBACK DefinitionsEditorDialog::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // DialogObject stores lParam on WM_INITDIALOG. Messages that arrive before it get null and
    // default handling.
    auto* self = DialogObject<DefinitionsEditorDialog>(window, message, lParam);
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        // Set before Init, because Init and Render address the controls through window_.
        self->window_ = window;
        self->Init();
        return TRUE;
    case WM_COMMAND:
        // Esc and the close box send IDCANCEL. The dialog ends without reading anything into the
        // editor.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(window, IDCANCEL);
            return TRUE;
        }
        // Every other command goes to Command and is reported as handled.
        self->Command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace kestro::app
