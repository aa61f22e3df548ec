/*
 * Runs the internet access test dialog over the InternetAccessTest in state_. WM_INITDIALOG opens
 * the test with the program's title, and the test button or OK runs PressInternetAccessTest with
 * the dialog disabled. Cancel asks CancelInternetAccessTest whether to give the test up. After
 * each step the controls are rendered from state_, and the dialog ends with state_.Result.
 */
#include "internet_test_window.h"

#include <iterator>
#include <string>

#include "dialog_items.h"
#include "internet_test_window_ids.h"
#include "platform/win32/wide.h"
#include "server/internet_access_form.h"

namespace kestro::app {

namespace {

constexpr int kLabelIds[] = {IDC_IT_LABEL1, IDC_IT_LABEL2, IDC_IT_LABEL3, IDC_IT_LABEL4};

}  // namespace

void InternetAccessTestWindow::Render(HWND window) const {
    SetWindowTextW(window, win32::ToWide(state_.Caption).c_str());
    for (std::size_t i = 0; i < std::size(kLabelIds); ++i) {
        // Labels past the end of the state's list are blanked. For example, with two labels, the
        // third and fourth boxes are emptied.
        SetItemText(window, kLabelIds[i], i < state_.Labels.size() ? state_.Labels[i] : std::string());
    }
    SetItemText(window, IDC_IT_STATUS, state_.Status);
}

void InternetAccessTestWindow::OnTest(HWND window) {
    const bool passed = WithDialogDisabled(window, [&] {
        // The request waits for the server: show what is going on first.
        SetItemText(window, IDC_IT_STATUS, "Requesting test data from internet...");
        // RDW_UPDATENOW paints at once, since the test holds the thread before the message loop
        // could paint the new status.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return PressInternetAccessTest(state_, session_.talk, session_.link, session_.identity);
    });
    Render(window);
    // Only a passed test ends the dialog. A failed one leaves it open with the status Render just
    // showed.
    if (passed) EndDialog(window, state_.Result);
}

INT_PTR CALLBACK InternetAccessTestWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = DialogObject<InternetAccessTestWindow>(window, message, lParam);
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        self->state_ = OpenInternetAccessTest(self->session_.state.ProgramTitle);
        self->Render(window);
        return TRUE;
    case WM_COMMAND:
        // Buttons, Enter and Esc all arrive with notification code 0 (BN_CLICKED). Other
        // notifications are passed on unhandled.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == IDC_IT_TEST || LOWORD(wParam) == IDOK) {
            self->OnTest(window);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {  // the Cancel button, Esc and the close box
            // If the user declines to give the test up, the dialog stays open.
            if (CancelInternetAccessTest(self->state_, self->session_.link)) EndDialog(window, self->state_.Result);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

int InternetAccessTestWindow::Run() {
    const INT_PTR result = DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_INTERNET_TEST), nullptr, Proc,
                                           reinterpret_cast<LPARAM>(this));
    // Any result other than 1, including -1 from a dialog that could not be shown, gives 0.
    return result == 1 ? 1 : 0;
}

}  // namespace kestro::app
