#include "main_window.h"

#include <commctrl.h>

#include <map>
#include <vector>

#include "advanced_panel.h"
#include "control_ids.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

// What the window works with: the states it renders, the handler it forwards to, and the few
// drawing objects it owns. It lives as long as the window and is reached through the window's data.
struct WindowData {
    LookupWindowState& state;
    MainWindowSetup setup;
    MainWindowHandler& handler;
    HFONT underlined = nullptr;
    HFONT label9 = nullptr;  // the credit line's own size and weight, when the server asks for them
    int label9Size = 0;
    bool label9Bold = false;
    HWND tooltips = nullptr;
    std::string menuKey;  // which menu entries the current menu leaves out
    // The text each box that the user types in was last given from the state.
    std::map<int, std::string> rendered;
    // The focus the state asked for when it was last placed, or found when the window was last read.
    FocusTarget placedFocus = FocusTarget::None;
};

WindowData* DataOf(HWND window) { return reinterpret_cast<WindowData*>(GetWindowLongPtrW(window, DWLP_USER)); }

std::string TextOf(HWND w) {
    const int n = GetWindowTextLengthW(w);
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(w, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(n));
    return win32::ToUtf8(buf);
}

void SetText(HWND w, const std::string& text) {
    // Only a change is written: writing the same text again would move the caret of a box being typed in.
    if (TextOf(w) != text) SetWindowTextW(w, win32::ToWide(text).c_str());
}

// A box the user types in is written only when the state's text for it changed since it was last
// written: the window is drawn again after every call of the core (timer ticks among them, also
// while a search waits), and writing the state's older text would take back what the user typed.
void SetBox(HWND window, WindowData& d, int id, const std::string& text) {
    auto it = d.rendered.find(id);
    if (it != d.rendered.end() && it->second == text) return;
    d.rendered[id] = text;
    SetText(GetDlgItem(window, id), text);
}

void Show(HWND window, int id, bool visible) { ShowWindow(GetDlgItem(window, id), visible ? SW_SHOW : SW_HIDE); }

void Enable(HWND window, int id, bool enabled) { EnableWindow(GetDlgItem(window, id), enabled ? TRUE : FALSE); }

COLORREF ColourOf(LabelColour colour) {
    switch (colour) {
    case LabelColour::Red:
        return RGB(255, 0, 0);
    case LabelColour::ButtonFace:
        return GetSysColor(COLOR_BTNFACE);
    case LabelColour::HighlightText:
        return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case LabelColour::Black:
        break;
    }
    return RGB(0, 0, 0);
}

void AddTip(HWND tooltips, HWND window, int id, const std::string& text) {
    static std::vector<std::wstring> texts;  // the tool texts must outlive the tooltip window
    texts.push_back(win32::ToWide(text));
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(window, id));
    tool.lpszText = texts.back().data();
    SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The credit line's font: the window's own, or one of the size (points) and weight the server asked for.
HFONT Label9Font(HWND window, WindowData& d) {
    const HFONT base = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (d.state.Label9FontSize <= 0 && !d.state.Label9Bold) return base;
    if (d.label9 && d.label9Size == d.state.Label9FontSize && d.label9Bold == d.state.Label9Bold) return d.label9;
    LOGFONTW font{};
    GetObjectW(base, sizeof font, &font);
    if (d.state.Label9FontSize > 0) {
        HDC dc = GetDC(window);
        font.lfHeight = -MulDiv(d.state.Label9FontSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
        ReleaseDC(window, dc);
    }
    font.lfWeight = d.state.Label9Bold ? FW_BOLD : FW_NORMAL;
    if (d.label9) DeleteObject(d.label9);
    d.label9 = CreateFontIndirectW(&font);
    d.label9Size = d.state.Label9FontSize;
    d.label9Bold = d.state.Label9Bold;
    return d.label9;
}

// Win32 menus have no hidden entries: the menu is loaded afresh without the entries the state hides
// whenever that set changes.
void RenderMenu(HWND window, WindowData& d) {
    const LookupWindowState& s = d.state;
    const MainWindowSetup& u = d.setup;
    struct Entry {
        int id;
        bool hidden;
    };
    const Entry entries[] = {
        {IDM_VIDEO, u.videoMenuHidden || !s.DemoVideoMenuVisible},
        {IDM_BUYCREDITS, u.creditMenusHidden},
        {IDM_UPGRADE, !s.UpgradeMenuVisible},
        {IDM_PAGE_HOME, !s.MakerMenuVisible},
    };
    std::string key;
    for (const auto& e : entries) key += e.hidden ? '1' : '0';
    key += s.ThoroughfareChecked ? 'T' : 't';
    key += s.TestServerChecked ? 'S' : 's';
    if (key == d.menuKey) return;
    d.menuKey = key;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINMENU));
    for (const auto& e : entries) {
        if (e.hidden) DeleteMenu(menu, static_cast<UINT>(e.id), MF_BYCOMMAND);
    }
    CheckMenuItem(menu, IDM_THOROUGHFARE, MF_BYCOMMAND | (s.ThoroughfareChecked ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_TESTSERVER, MF_BYCOMMAND | (s.TestServerChecked ? MF_CHECKED : MF_UNCHECKED));
    HMENU old = GetMenu(window);
    SetMenu(window, menu);
    if (old) DestroyMenu(old);
}

// The control the state's focus names; nullptr for none.
HWND FocusControl(HWND window, const LookupWindowState& s) {
    // While the thoroughfare frame stands in for the search row, its house-number box is where
    // typing goes (a focus grab asks for the search box, which is hidden then).
    const bool frameShown = s.ThoroughfareFrameVisible;
    switch (s.Focus) {
    case FocusTarget::ResultsList: return GetDlgItem(window, IDC_LSTITEMS);
    case FocusTarget::SearchBox: return GetDlgItem(window, frameShown ? IDC_TEXT1_7 : IDC_TXTFIND);
    case FocusTarget::ThoroughfareEntry: return GetDlgItem(window, IDC_TEXT1_7);
    case FocusTarget::None: break;
    }
    return nullptr;
}

// The advanced search panel stands in the place of the search row and the results list.
bool AdvancedShown(HWND window) {
    HWND panel = AdvancedPanelOf(window);
    return panel && IsWindowVisible(panel);
}

// Returns true when the state names a control. While the advanced panel shows, the focus is the
// panel's own.
bool PlaceFocus(HWND window, const LookupWindowState& s) {
    if (AdvancedShown(window)) return false;
    HWND control = FocusControl(window, s);
    if (control == nullptr) return false;
    SetFocus(control);
    return true;
}

void Render(HWND window, WindowData& d) {
    const LookupWindowState& s = d.state;
    SetText(window, s.Caption);
    SetBox(window, d, IDC_TXTFIND, s.txtFind);
    // Alt+F (Alt+S while it reads STOP) presses the button from the keyboard.
    SetText(GetDlgItem(window, IDC_COMMAND6), "&" + s.FindButtonCaption);

    HWND list = GetDlgItem(window, IDC_LSTITEMS);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& row : s.lstItems) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::ToWide(row).c_str()));
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(s.SelectedRow), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);

    // The thoroughfare frame, or the advanced search panel, takes the place of the list and the
    // search row.
    const bool advanced = AdvancedShown(window);
    const bool frame = s.ThoroughfareFrameVisible && !advanced;
    const bool search = !frame && !advanced;
    Show(window, IDC_LABEL1, s.Label1Visible && search);
    Show(window, IDC_TXTFIND, s.SearchBoxVisible && search);
    Show(window, IDC_COMMAND6, s.FindButtonVisible && search);
    Show(window, IDC_COMMAND9, s.Command9Visible && search);
    Show(window, IDC_RESULTS, s.ResultsFrameVisible && search);
    Show(window, IDC_LSTITEMS, s.ResultsFrameVisible && s.ResultsListVisible && search);
    for (int id : {IDC_FRAME3, IDC_LABEL_BUILDING, IDC_TEXT1_4, IDC_LABEL_NUMBER, IDC_TEXT1_7, IDC_LABEL_STREET,
                   IDC_TEXT1_8}) {
        Show(window, id, frame);
    }
    SetBox(window, d, IDC_TEXT1_4, s.ThoroughfareBuilding);
    SetBox(window, d, IDC_TEXT1_7, s.ThoroughfareNumber);
    SetBox(window, d, IDC_TEXT1_8, s.ThoroughfareStreet);
    SetText(GetDlgItem(window, IDC_LABEL1), s.InputLabel == "Postcode" ? "&Postcode:" : s.InputLabel + ":");
    const AddressRecord& a = s.AddressBoxes;
    const std::pair<int, const std::string*> boxes[] = {
        {IDC_TXTCOMPANY, &a.organisation}, {IDC_TXTLINE1, &a.line1},       {IDC_TXTLINE2, &a.line2},
        {IDC_TXTLINE3, &a.line3},          {IDC_TXTTOWN, &a.town},         {IDC_TXTCOUNTY, &a.county},
        {IDC_TXTPOSTCODE, &a.postcode},    {IDC_TXTCOUNTRY, &a.country}};
    for (const auto& box : boxes) SetBox(window, d, box.first, *box.second);
    SendMessageW(window, DM_SETDEFID, s.FindButtonDefault ? IDC_COMMAND6 : 0, 0);
    SetCursor(LoadCursorW(nullptr, s.Hourglass ? IDC_WAIT : IDC_ARROW));

    SetText(GetDlgItem(window, IDC_LABEL9), s.Label9);
    Show(window, IDC_LABEL9, s.Label9Visible);
    Show(window, IDC_LABEL10, s.Label10Visible);
    Show(window, IDC_COMMAND4, s.BuyCreditsVisible);

    Show(window, IDC_COMMAND1, !s.TwoPasteButtons);
    Show(window, IDC_COMMAND5, s.TwoPasteButtons);
    Show(window, IDC_COMMAND3, s.TwoPasteButtons);
    SetText(GetDlgItem(window, IDC_COMMAND1), s.PasteButtonCaption);
    SetText(GetDlgItem(window, IDC_COMMAND5), s.PasteButton1Caption);
    SetText(GetDlgItem(window, IDC_COMMAND3), s.PasteButton2Caption);
    for (int id : {IDC_COMMAND1, IDC_COMMAND3, IDC_COMMAND5}) Enable(window, id, s.RowActionsEnabled);

    SetText(GetDlgItem(window, IDC_INFO), s.InfoLabel);
    Show(window, IDC_INFO, s.InfoLabelVisible);
    SetText(GetDlgItem(window, IDC_HELPLABEL), s.HelpLabel);
    Show(window, IDC_HELPLABEL, s.HelpLabelVisible);
    Show(window, IDC_SETUP, s.SetUpButtonVisible);
    SetText(GetDlgItem(window, IDC_TIPS), s.TipsText);
    const bool underline = s.TipsUnderline || !s.TipsLink.empty();  // a link is underlined
    SendDlgItemMessageW(window, IDC_TIPS, WM_SETFONT,
                        reinterpret_cast<WPARAM>(underline ? d.underlined
                                                           : reinterpret_cast<HFONT>(SendMessageW(
                                                                 window, WM_GETFONT, 0, 0))),
                        TRUE);
    SendDlgItemMessageW(window, IDC_LABEL9, WM_SETFONT, reinterpret_cast<WPARAM>(Label9Font(window, d)), TRUE);
    for (int id : {IDC_LABEL9, IDC_HELPLABEL, IDC_TIPS}) InvalidateRect(GetDlgItem(window, id), nullptr, TRUE);

    RenderMenu(window, d);

    // The focus moves only when the core asks for another place than it last did (a search's rows, an
    // activation's search box). Rendered after every timer tick (the command poll runs five times a
    // second), placing it each time would take it back from wherever the user has moved it since, by
    // Tab, an access key or a click, and activate this window over the program's other windows.
    // A hidden window places it again when it next shows.
    if (!IsWindowVisible(window)) {
        d.placedFocus = FocusTarget::None;
    } else if (s.Focus != d.placedFocus) {
        PlaceFocus(window, s);
        d.placedFocus = s.Focus;
    }
}

void SetUp(HWND window, WindowData& d) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    font.lfUnderline = TRUE;
    d.underlined = CreateFontIndirectW(&font);
    d.tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                 window, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The address boxes name themselves while empty (grey cue text), as there is no room for labels.
    const struct {
        int id;
        const wchar_t* cue;
    } boxes[] = {{IDC_TXTCOMPANY, L"Company"}, {IDC_TXTLINE1, L"Line 1"},   {IDC_TXTLINE2, L"Line 2"},
                 {IDC_TXTLINE3, L"Line 3"},    {IDC_TXTTOWN, L"Town"},      {IDC_TXTCOUNTY, L"County"},
                 {IDC_TXTPOSTCODE, L"Postcode"}, {IDC_TXTCOUNTRY, L"Country"}};
    for (const auto& box : boxes) {
        SendDlgItemMessageW(window, box.id, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(box.cue));
    }
}

void ApplySetup(HWND window, WindowData& d) {
    if (!d.setup.findBoxTip.empty()) {
        AddTip(d.tooltips, window, IDC_TXTFIND, d.setup.findBoxTip);
        AddTip(d.tooltips, window, IDC_COMMAND6, d.setup.findButtonTip);
        AddTip(d.tooltips, window, IDC_COMMAND4, d.setup.buyButtonTip);
        AddTip(d.tooltips, window, IDC_LSTITEMS, d.setup.resultsTip);
    }
    if (d.setup.localDataLabelVisible) SetWindowTextW(GetDlgItem(window, IDC_LABEL10), L"Local data");
    d.state.Label10Visible = d.state.Label10Visible || d.setup.localDataLabelVisible;
    if (!d.setup.caption.empty()) d.state.Caption = d.setup.caption;
}

INT_PTR CALLBACK DialogProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        WindowData& d = *reinterpret_cast<WindowData*>(lParam);
        SetUp(window, d);
        ApplySetup(window, d);
        Render(window, d);
        return FALSE;  // the window stays hidden; no focus is set now
    }
    WindowData* d = DataOf(window);
    if (!d) return FALSE;
    switch (msg) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDC_LSTITEMS) {
            if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) d->handler.OnListFocus(code == LBN_SETFOCUS);
            if (code == LBN_DBLCLK) {
                ReadMainWindow(window);
                d->handler.OnRowChosen(1);
            }
            return TRUE;
        }
        // Enter in the advanced panel (the dialog manager sends it as a press of the default button,
        // Find, hidden while the panel shows) is the panel's own.
        if ((id == IDOK || id == IDC_COMMAND6) && AdvancedPanelEnter(window)) return TRUE;
        if ((id == IDOK || id == IDC_COMMAND6) && GetFocus() == GetDlgItem(window, IDC_TEXT1_7)) {
            // Enter in the thoroughfare frame's house-number box chooses the address (the dialog
            // manager sends Enter as a press of the default button, Find, hidden while the frame shows).
            ReadMainWindow(window);
            d->handler.OnRowChosen(1);
            return TRUE;
        }
        if (id == IDOK || (id == IDC_COMMAND6 && code == BN_CLICKED)) {
            // Enter anywhere presses the default button, Find; the core decides what Enter on a row means.
            ReadMainWindow(window);
            d->handler.OnFind();
            return TRUE;
        }
        if (id == IDCANCEL) {
            d->handler.OnClose();  // Escape puts the window away, as the close box does
            return TRUE;
        }
        if ((id == IDC_COMMAND1 || id == IDC_COMMAND5 || id == IDC_COMMAND3) && code == BN_CLICKED) {
            ReadMainWindow(window);
            d->handler.OnRowChosen(id == IDC_COMMAND3 ? 2 : 1);
            return TRUE;
        }
        if ((id == IDC_TIPS || id == IDC_HELPLABEL) && code != STN_CLICKED) return FALSE;
        if (code == BN_CLICKED || code == STN_CLICKED || lParam == 0) {
            ReadMainWindow(window);
            d->handler.OnCommand(id);
            return TRUE;
        }
        return FALSE;
    }
    case WM_HOTKEY:
        ReadMainWindow(window);  // what was typed, so that the activation's reset empties it
        d->handler.OnHotKey(static_cast<int>(wParam));
        return TRUE;
    case WM_TIMER:
        d->handler.OnTimer(static_cast<int>(wParam));
        return TRUE;
    case WM_KESTRO_LINKOPEN:
        d->handler.OnLinkOpen();
        return TRUE;
    case WM_KESTRO_LINKEXECUTE:
        ReadMainWindow(window);
        d->handler.OnLinkExecute();
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == IDC_HELPLABEL || id == IDC_TIPS || id == IDC_LABEL9) {
            const LookupWindowState& s = d->state;
            const COLORREF colour = id == IDC_HELPLABEL ? ColourOf(s.HelpLabelColour)
                                    : id == IDC_TIPS    ? (s.TipsLink.empty() ? ColourOf(s.TipsColour) : RGB(0, 0, 255))
                                                        : (s.Label9Red ? RGB(255, 0, 0) : RGB(0, 0, 0));
            SetTextColor(dc, colour);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        return FALSE;
    }
    case WM_ACTIVATE:
        // The dialog manager gives an activated dialog's focus back to the control that had it
        // when the dialog was last deactivated (after a delivery, the results list), which would
        // take keys typed into the search box away; the state says where the focus belongs.
        if (LOWORD(wParam) != WA_INACTIVE && PlaceFocus(window, d->state)) return TRUE;
        return FALSE;
    case WM_CLOSE:
        d->handler.OnClose();
        return TRUE;
    case WM_DESTROY:
        d->handler.OnDestroy();
        return TRUE;
    case WM_NCDESTROY:
        if (d->underlined) DeleteObject(d->underlined);
        if (d->label9) DeleteObject(d->label9);
        SetWindowLongPtrW(window, DWLP_USER, 0);
        delete d;
        return FALSE;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, LookupWindowState& state, const MainWindowSetup& setup,
                      MainWindowHandler& handler) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    // A dialog class of the program's own (the template names it), so that other programs find the
    // lookup window by class; dialogs need DefDlgProc and its extra bytes.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = KESTRO_MAIN_WINDOW_CLASS;
    RegisterClassExW(&wc);
    auto* data = new WindowData{state, setup, handler, nullptr, nullptr, 0, false, nullptr, {}, {}};
    HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, DialogProc,
                                     reinterpret_cast<LPARAM>(data));
    if (!window) delete data;
    return window;
}

void ApplyMainWindowSetup(HWND window, const MainWindowSetup& setup) {
    WindowData* d = DataOf(window);
    if (!d) return;
    d->setup = setup;
    ApplySetup(window, *d);
    Render(window, *d);
}

void RenderMainWindow(HWND window) {
    if (WindowData* d = DataOf(window)) Render(window, *d);
}

void ReadMainWindow(HWND window) {
    WindowData* d = DataOf(window);
    if (!d) return;
    LookupWindowState& s = d->state;
    // The boxes' texts become the state's, and count as drawn.
    const auto read = [&](int id, std::string& field) {
        field = TextOf(GetDlgItem(window, id));
        d->rendered[id] = field;
    };
    read(IDC_TXTFIND, s.txtFind);
    read(IDC_TEXT1_4, s.ThoroughfareBuilding);
    read(IDC_TEXT1_7, s.ThoroughfareNumber);
    read(IDC_TEXT1_8, s.ThoroughfareStreet);
    const auto selected = SendDlgItemMessageW(window, IDC_LSTITEMS, LB_GETCURSEL, 0, 0);
    s.SelectedRow = selected == LB_ERR ? -1 : static_cast<int>(selected);
    HWND focus = GetFocus();
    s.Focus = focus == GetDlgItem(window, IDC_LSTITEMS) ? FocusTarget::ResultsList
              : focus == GetDlgItem(window, IDC_TXTFIND) ? FocusTarget::SearchBox
                                                         : FocusTarget::None;
    // Where the focus is now, whatever the list's focus notifications said: they arrive nested and
    // out of order while activation moves between windows (a message box closing, another program
    // bringing the window forward), and Enter must choose a row whenever the list has the focus.
    s.ListHasFocus = s.Focus == FocusTarget::ResultsList;
    d->placedFocus = s.Focus;
}

}  // namespace kestro::app
