#include "platform/win32/win32_notify_icon.h"

#include <shellapi.h>
#include <windowsx.h>

#include "platform/win32/wide.h"

namespace kestro::win32 {

namespace {

NOTIFYICONDATAW IconData(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kIconNumber;
    return data;
}

void Fill(HMENU menu, const std::vector<IconMenuEntry>& entries) {
    for (const IconMenuEntry& e : entries) {
        const std::wstring text = ToWide(e.text);
        if (!e.submenu.empty()) {
            HMENU sub = CreatePopupMenu();
            Fill(sub, e.submenu);
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else if (e.text.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING | (e.checked ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(e.id),
                        text.c_str());
            if (e.isDefault) SetMenuDefaultItem(menu, static_cast<UINT>(e.id), FALSE);
        }
    }
}

}  // namespace

Win32NotifyIcon::Win32NotifyIcon(HINSTANCE instance, EventHandler onEvent) : onEvent_(std::move(onEvent)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kIconWindowClass;
    RegisterClassExW(&wc);
    // A top-level window, not a message-only one: the menu needs a window that can be in the
    // foreground. It is never shown, and as a tool window it never reaches the task bar.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kIconWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              instance, this);
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // The program's own icon when the executable carries one, else the system's application icon.
    icon_ = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!icon_) icon_ = LoadIconW(nullptr, IDI_APPLICATION);
}

Win32NotifyIcon::~Win32NotifyIcon() {
    Remove();
    if (window_) DestroyWindow(window_);
}

bool Win32NotifyIcon::Add() {
    NOTIFYICONDATAW data = IconData(window_);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = kIconCallbackMessage;
    data.hIcon = icon_;
    lstrcpynW(data.szTip, tooltip_.c_str(), static_cast<int>(sizeof data.szTip / sizeof data.szTip[0]));
    if (added_) {
        if (Shell_NotifyIconW(NIM_MODIFY, &data)) return true;
        added_ = false;  // the shell lost it (restarted without telling us yet): add it afresh
    }
    if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
    added_ = true;
    data.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &data);
    return true;
}

bool Win32NotifyIcon::Show(const std::string& tooltip) {
    tooltip_ = ToWide(tooltip);
    return window_ != nullptr && Add();
}

void Win32NotifyIcon::Remove() {
    if (!added_) return;
    NOTIFYICONDATAW data = IconData(window_);
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

int Win32NotifyIcon::ShowMenu(const std::vector<IconMenuEntry>& entries) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    Fill(menu, entries);
    POINT at = anchor_;
    if (!anchorKnown_) GetCursorPos(&at);
    anchorKnown_ = false;
    // A menu that belongs to a window in the background does not close when the user clicks
    // elsewhere: the icon's window takes the foreground first (the shell lets the icon's program
    // do so after a click on it), and a message after the menu lets the menu's loop end cleanly.
    SetForegroundWindow(window_);
    const UINT align = GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    menuOpen_ = true;
    const int chosen = static_cast<int>(TrackPopupMenuEx(
        menu, align | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, window_, nullptr));
    menuOpen_ = false;
    PostMessageW(window_, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return chosen;
}

LRESULT CALLBACK Win32NotifyIcon::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32NotifyIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->window_ == window) return self->Handle(msg, wParam, lParam);
    return DefWindowProcW(window, msg, wParam, lParam);
}

LRESULT Win32NotifyIcon::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
        added_ = false;
        if (!tooltip_.empty()) Add();
        return 0;
    }
    if (msg != kIconCallbackMessage) return DefWindowProcW(window_, msg, wParam, lParam);
    // While the menu is open its own loop runs: another click on the icon opens nothing more.
    if (menuOpen_) return 0;
    switch (LOWORD(lParam)) {
    case WM_CONTEXTMENU:
        anchor_ = POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)};
        anchorKnown_ = true;
        onEvent_(IconEvent::MenuAsked);
        break;
    case NIN_SELECT:
    case NIN_KEYSELECT:
    case WM_LBUTTONDBLCLK:
        onEvent_(IconEvent::Chosen);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace kestro::win32
