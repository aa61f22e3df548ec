#include "copy_window.h"

#include "copy_window_ids.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

constexpr UINT_PTR kNoticeTimer = 1;

// The copy window while it is open; the program opens at most one.
HWND openCopyWindow = nullptr;

std::wstring WithCrLf(const std::string& text) {
    // A multi-line edit box breaks lines only at CR LF.
    std::wstring wide = win32::ToWide(text);
    std::wstring out;
    for (size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) out += L'\r';
        out += wide[i];
    }
    return out;
}

INT_PTR CALLBACK CopyProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const auto& state = *reinterpret_cast<const CopyWindowState*>(lParam);
        SetWindowTextW(dialog, win32::ToWide(state.Caption).c_str());
        SetDlgItemTextW(dialog, IDC_CP_INPCOPYDATA, WithCrLf(state.Text).c_str());
        SetDlgItemTextW(dialog, IDC_CP_COMMAND1, (L"&" + win32::ToWide(state.ButtonCaption)).c_str());
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        openCopyWindow = dialog;
        return TRUE;
    }
    case WM_DESTROY:
        if (openCopyWindow == dialog) openCopyWindow = nullptr;
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_CP_COMMAND1 || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
            DestroyWindow(dialog);  // "Copy" only closes the window: the caller fills the clipboard
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const auto& notice = *reinterpret_cast<const ClipboardNotice*>(lParam);
        SetWindowTextW(dialog, win32::ToWide(notice.Caption).c_str());
        SetDlgItemTextW(dialog, IDC_CN_LABEL, win32::ToWide(notice.Label).c_str());
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        SetTimer(dialog, kNoticeTimer, static_cast<UINT>(notice.CloseAfterMilliseconds), nullptr);
        return FALSE;  // the notice never takes the focus from the user's application
    }
    case WM_TIMER:
        KillTimer(dialog, kNoticeTimer);
        DestroyWindow(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

void ShowCopyWindowDialog(HINSTANCE instance, const CopyWindowState& state) {
    // Modal for the caller, which waits here until the window is closed, but not through DialogBox:
    // the system's modal loop passes only the copy window's own keys through the dialog manager, so
    // the lookup window, still up after a test address, would take Enter in its search box as a
    // plain key and never press Find. The program's own loop gives every dialog its keys.
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_COPY), nullptr, CopyProc,
                                     reinterpret_cast<LPARAM>(&state));
    if (!dialog) return;
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    win32::RunMessagesUntilDestroyed(dialog);
}

void BringCopyWindowDialogToFront() {
    if (!openCopyWindow) return;
    // Called for a hot key press, which lets this process take the foreground.
    SetForegroundWindow(openCopyWindow);
    SetFocus(GetDlgItem(openCopyWindow, IDC_CP_COMMAND1));
}

void ShowClipboardNoticeWindow(HINSTANCE instance, const ClipboardNotice& notice) {
    CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_CLIPNOTICE), nullptr, NoticeProc,
                       reinterpret_cast<LPARAM>(&notice));
}

}  // namespace kestro::app
