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

LookupWindowState* g_state = nullptr;  // the window's view of the program state, set at creation
Controls g_controls;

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

void Render(HWND window, const LookupWindowState& s) {
    SetWindowTextW(window, win32::ToWide(s.Caption).c_str());
    SetWindowTextW(g_controls.findButton, win32::ToWide(s.FindButtonCaption).c_str());
    SendMessageW(g_controls.list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(g_controls.list, LB_RESETCONTENT, 0, 0);
    for (const auto& row : s.lstItems) {
        SendMessageW(g_controls.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::ToWide(row).c_str()));
    }
    SendMessageW(g_controls.list, LB_SETCURSEL, static_cast<WPARAM>(s.SelectedRow), 0);
    SendMessageW(g_controls.list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(g_controls.list, nullptr, TRUE);
    SetWindowTextW(g_controls.label9, win32::ToWide(s.Label9).c_str());
    ShowWindow(g_controls.label9, s.Label9Visible ? SW_SHOW : SW_HIDE);
    ShowWindow(g_controls.label10, s.Label10Visible ? SW_SHOW : SW_HIDE);
    ShowWindow(g_controls.buy, s.BuyCreditsVisible ? SW_SHOW : SW_HIDE);
    if (IsWindowVisible(window)) {
        if (s.Focus == FocusTarget::ResultsList) SetFocus(g_controls.list);
        if (s.Focus == FocusTarget::SearchBox) SetFocus(g_controls.find);
    }
}

void OnFind(HWND window) {
    g_state->txtFind = TextOf(g_controls.find);
    Find(*g_state, false);
    Render(window, *g_state);
}

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        g_controls.find = MakeControl(window, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10,
                                      300, 24, IDC_TXTFIND, WS_EX_CLIENTEDGE);
        g_controls.findButton = MakeControl(window, L"BUTTON", L"Find", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                            320, 10, 80, 24, IDC_COMMAND6);
        g_controls.list = MakeControl(window, L"LISTBOX", L"",
                                      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 10,
                                      44, 520, 300, IDC_LSTITEMS, WS_EX_CLIENTEDGE);
        g_controls.label9 = MakeControl(window, L"STATIC", L"", 0, 10, 352, 300, 20, IDC_LABEL9);
        g_controls.label10 = MakeControl(window, L"STATIC", L"Test data: no credits used", 0, 320, 352, 210, 20,
                                         IDC_LABEL10);
        g_controls.buy = MakeControl(window, L"BUTTON", L"Buy Credits", WS_TABSTOP, 410, 10, 120, 24, IDC_COMMAND4);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_COMMAND6 && HIWORD(wParam) == BN_CLICKED) {
            OnFind(window);
            return 0;
        }
        if (LOWORD(wParam) == IDOK) {  // Enter in the search box presses the default button
            OnFind(window);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing the lookup window only hides it; the program stays resident.
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, LookupWindowState& state) {
    g_state = &state;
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
                                  CW_USEDEFAULT, 556, 420, nullptr, nullptr, instance, nullptr);
    if (window) Render(window, state);
    return window;
}

}  // namespace kestro::app
