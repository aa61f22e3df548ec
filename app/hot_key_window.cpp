/*
 * Shows the hot-key dialog over a HotKeyDialogState. ShowHotKeyDialog builds the state with
 * OpenHotKeyDialog and hands a DialogData to DialogProc, which fills the key list, renders the
 * state and maps the buttons to accept, reset or cancel. Read copies the boxes and the chosen key
 * back into the state before AcceptHotKeyDialog runs. Its answer is kept in accepted for the
 * caller.
 */
#include "hot_key_window.h"

#include "hot_key_window_ids.h"
#include "platform/win32/wide.h"
#include "shell/hot_key_dialog.h"

namespace kestro::app {

namespace {

// Lives on ShowHotKeyDialog's stack for the whole modal run, and hotKey refers to the caller's
// object.
struct DialogData {
    HotKeyDialogState state;
    zHotKey& hotKey;
    bool accepted = false;
};

// Index i of this table matches Boxes[i].
const int kBoxIds[4] = {IDC_HK_SHIFT, IDC_HK_CTRL, IDC_HK_ALT, IDC_HK_WIN};

void Render(HWND dialog, const HotKeyDialogState& s) {
    SetWindowTextW(dialog, win32::ToWide(s.Caption).c_str());
    SetDlgItemTextW(dialog, IDC_HK_FRAME, win32::ToWide(s.FrameCaption).c_str());
    for (int i = 0; i < 4; ++i) CheckDlgButton(dialog, kBoxIds[i], s.Boxes[static_cast<size_t>(i)] ? BST_CHECKED : BST_UNCHECKED);
    HWND combo = GetDlgItem(dialog, IDC_HK_COMBO1);
    const auto index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(win32::ToWide(s.Key).c_str()));
    // A key missing from the list gives CB_ERR, which becomes -1 and leaves the combo box with no
    // selection.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index == CB_ERR ? -1 : index), 0);
    std::string notes;
    for (const auto& note : s.Notes) notes += note + "\r\n";
    SetDlgItemTextW(dialog, IDC_HK_NOTES, win32::ToWide(notes).c_str());
}

void Read(HWND dialog, HotKeyDialogState& s) {
    for (int i = 0; i < 4; ++i) s.Boxes[static_cast<size_t>(i)] = IsDlgButtonChecked(dialog, kBoxIds[i]) == BST_CHECKED;
    HWND combo = GetDlgItem(dialog, IDC_HK_COMBO1);
    const auto index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // With no key chosen, Key keeps its previous value and only the boxes are updated.
    if (index == CB_ERR) return;
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // Has one extra slot for the terminator CB_GETLBTEXT writes, which resize then drops.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    s.Key = win32::ToUtf8(text);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto& d = *reinterpret_cast<DialogData*>(lParam);
        HWND combo = GetDlgItem(dialog, IDC_HK_COMBO1);
        for (const auto& name : d.state.KeyList) {
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::ToWide(name).c_str()));
        }
        // Placed above the user's application, as the lookup window is.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Render(dialog, d.state);
        return TRUE;
    }
    auto* d = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!d || msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
    case IDC_HK_COMMAND1:
        Read(dialog, d->state);
        // The dialog ends with IDOK even when AcceptHotKeyDialog returns false, so accepted, not
        // the dialog's result, tells the caller whether anything was stored.
        d->accepted = AcceptHotKeyDialog(d->state, d->hotKey);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDC_HK_COMMAND2:
        // Reset changes only the state, and the dialog stays open showing it.
        ResetHotKeyDialog(d->state);
        Render(dialog, d->state);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

bool ShowHotKeyDialog(HINSTANCE instance, HWND owner, zHotKey& hotKey) {
    DialogData data{OpenHotKeyDialog(hotKey), hotKey};
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_HOTKEY), owner, DialogProc, reinterpret_cast<LPARAM>(&data));
    // DialogBoxParamW's result is ignored, so a cancel or a dialog that could not be shown leaves
    // accepted false.
    return data.accepted;
}

}  // namespace kestro::app
