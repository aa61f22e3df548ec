#include "main_window.h"

#include <commctrl.h>

#include "control_ids.h"
#include "lookup/find.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

struct Controls {
    HWND find = nullptr, findButton = nullptr, list = nullptr, label9 = nullptr, label10 = nullptr,
         buy = nullptr;
};

// What the window procedure works with: the state it renders and its controls. It lives as long as
// the window and is reached through the window's user data.
struct WindowData {
    LookupWindowState& state;
    Controls controls;
};

WindowData* DataOf(HWND window) { return reinterpret_cast<WindowData*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

HWND MakeControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                 int id, DWORD exStyle = 0) {
    HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return c;
}

std::string TextOf(HWND w) {
    const int n = GetWindowTextLengthW(w);
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(w, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(n));
    return win32::ToUtf8(buf);
}

void Render(HWND window, const LookupWindowState& s, const Controls& c) {
    SetWindowTextW(window, win32::ToWide(s.Caption).c_str());
    SetWindowTextW(c.findButton, win32::ToWide(s.FindButtonCaption).c_str());
    SendMessageW(c.list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(c.list, LB_RESETCONTENT, 0, 0);
    for (const auto& row : s.lstItems) {
        SendMessageW(c.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::ToWide(row).c_str()));
    }
    SendMessageW(c.list, LB_SETCURSEL, static_cast<WPARAM>(s.SelectedRow), 0);
    SendMessageW(c.list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(c.list, nullptr, TRUE);
    SetWindowTextW(c.label9, win32::ToWide(s.Label9).c_str());
    ShowWindow(c.label9, s.Label9Visible ? SW_SHOW : SW_HIDE);
    ShowWindow(c.label10, s.Label10Visible ? SW_SHOW : SW_HIDE);
    ShowWindow(c.buy, s.BuyCreditsVisible ? SW_SHOW : SW_HIDE);
    if (IsWindowVisible(window)) {
        if (s.Focus == FocusTarget::ResultsList) SetFocus(c.list);
        if (s.Focus == FocusTarget::SearchBox) SetFocus(c.find);
    }
}

void OnFind(HWND window, WindowData& data) {
    data.state.txtFind = TextOf(data.controls.find);
    Find(data.state, false);
    Render(window, data.state, data.controls);
}

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    WindowData* data = DataOf(window);
    if (!data) return DefWindowProcW(window, msg, wParam, lParam);
    Controls& c = data->controls;
    switch (msg) {
    case WM_CREATE:
        c.find = MakeControl(window, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 300, 24,
                             IDC_TXTFIND, WS_EX_CLIENTEDGE);
        c.findButton = MakeControl(window, L"BUTTON", L"Find", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 320,
                                   10, 80, 24, IDC_COMMAND6);
        c.list = MakeControl(window, L"LISTBOX", L"",
                             WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 10, 44, 520,
                             300, IDC_LSTITEMS, WS_EX_CLIENTEDGE);
        c.label9 = MakeControl(window, L"STATIC", L"", 0, 10, 352, 300, 20, IDC_LABEL9);
        c.label10 = MakeControl(window, L"STATIC", L"Test data: no credits used", 0, 320, 352, 210, 20, IDC_LABEL10);
        c.buy = MakeControl(window, L"BUTTON", L"Buy Credits", WS_TABSTOP, 410, 10, 120, 24, IDC_COMMAND4);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_COMMAND6 && HIWORD(wParam) == BN_CLICKED) {
            OnFind(window, *data);
            return 0;
        }
        if (LOWORD(wParam) == IDOK) {  // Enter in the search box presses the default button
            OnFind(window, *data);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing the lookup window only hides it; the program stays resident.
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete data;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, LookupWindowState& state) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = KESTRO_MAIN_WINDOW_CLASS;
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, KESTRO_MAIN_WINDOW_CLASS, L"Startup",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 556, 420, nullptr, nullptr, instance, new WindowData{state, {}});
    if (window) Render(window, state, DataOf(window)->controls);
    return window;
}

}  // namespace kestro::app
