#include "splash_window.h"

#include "dialog_items.h"
#include "splash_window_ids.h"

namespace kestro::app {

namespace {

constexpr UINT_PTR kCloseTimer = 1;

// The product name in a large bold version of the dialog's font.
HFONT MakeBigFont(HWND window) {
    LOGFONTW font{};
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (!dialogFont || !GetObjectW(dialogFont, sizeof font, &font)) return nullptr;
    font.lfHeight *= 2;
    font.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&font);
}

bool ClosesSplash(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

INT_PTR CALLBACK SplashWindow::Proc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    SplashWindow* self = DialogObject<SplashWindow>(window, message, lParam);
    switch (message) {
    case WM_INITDIALOG:
        self->bigFont_ = MakeBigFont(window);
        if (self->bigFont_) {
            SendDlgItemMessageW(window, IDC_SPLASH_PRODUCT, WM_SETFONT, reinterpret_cast<WPARAM>(self->bigFont_),
                                FALSE);
        }
        SetTimer(window, kCloseTimer, self->milliseconds_, nullptr);
        return TRUE;
    case WM_TIMER:
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        KillTimer(window, kCloseTimer);
        return TRUE;
    default:
        return FALSE;
    }
}

void SplashWindow::Show(const std::string& productName, const std::string& versionText) {
    HWND window = CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_SPLASH), nullptr, Proc,
                                     reinterpret_cast<LPARAM>(this));
    if (!window) return;
    SetItemText(window, IDC_SPLASH_PRODUCT, productName);
    SetItemText(window, IDC_SPLASH_VERSION, versionText);
    ShowWindow(window, SW_SHOWNORMAL);
    // A loop of its own rather than a modal dialog box's: a dialog without any control that takes
    // the focus gets no key messages itself (they go to whichever child has the focus, or arrive as
    // system keys), so the keys and clicks are caught here before they are dispatched.
    MSG msg;
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the program's own loop must still see it
            break;
        }
        if (got < 0) break;
        if (ClosesSplash(msg.message) && (msg.hwnd == window || IsChild(window, msg.hwnd))) {
            DestroyWindow(window);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (IsWindow(window)) DestroyWindow(window);
    if (bigFont_) DeleteObject(bigFont_);
    bigFont_ = nullptr;
}

}  // namespace kestro::app
