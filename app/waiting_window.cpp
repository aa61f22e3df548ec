#include "waiting_window.h"

#include "dialog_items.h"
#include "waiting_window_ids.h"

namespace kestro::app {

namespace {

INT_PTR CALLBACK WaitingProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

void FrmSpalshFirst::Show(const std::string& text) {
    if (!window_) {
        window_ = CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_WAITING), nullptr, WaitingProc, 0);
        if (!window_) return;
    }
    SetItemText(window_, IDC_WAITING_TEXT, text);
    ShowWindow(window_, SW_SHOWNORMAL);
    // UpdateWindow would paint the window but not its text control, which is a window of its own;
    // nothing else paints them until a message loop runs.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void FrmSpalshFirst::Close() {
    if (!window_) return;
    DestroyWindow(window_);
    window_ = nullptr;
}

}  // namespace kestro::app
