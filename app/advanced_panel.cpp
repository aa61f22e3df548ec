/*
 * Runs the advanced search panel as a modeless child dialog. CreateAdvancedPanel allocates a
 * PanelData, PanelProc keeps it in DWLP_USER, and PanelProc deletes it on WM_NCDESTROY. Button
 * clicks and leaving an input first copy every input's text into the AdvSearch criteria and then
 * call the handler; a double-click on the tree calls the handler with the selected node's key.
 * Characters typed in the three list boxes' edit parts go through a subclass to the handler's
 * type-ahead. RenderAdvancedPanel draws the AdvSearch state back, refilling lists and the tree
 * only when they differ from what PanelData records as drawn, so it can run after every call of
 * the core.
 */
#include "advanced_panel.h"

#include <commctrl.h>

#include <vector>

#include "advanced_panel_ids.h"
#include "control_ids.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

// The subclass id for the list boxes' edit parts; ListEditProc removes itself under this same id.
constexpr UINT_PTR kListEditSubclass = 1;

// Per-panel state owned by the panel window: shown, drawnTree and drawnEntries remember what was
// last drawn so RenderAdvancedPanel skips unchanged parts, and drawnTree also maps a tree item's
// lParam back to its node.
struct PanelData {
    AdvSearch& advanced;
    AdvancedPanelHandler& handler;
    bool shown = false;
    std::vector<ResultsNode> drawnTree;
    // Entry counts last put into the town, county and postcode-area lists, in kLists order; only a
    // change of count refills a list, so a list replaced by another of the same length is not
    // redrawn.
    std::size_t drawnEntries[3] = {0, 0, 0};
};

struct ListControl {
    int id;
    ListBox box;
    AdvancedInput input;
};
// The three combo boxes with type-ahead, in the order drawnEntries uses; each subclass gets a
// pointer into this array as its reference data, so the array must outlive the panel.
const ListControl kLists[] = {{IDC_ADV_TOWN, ListBox::Town, AdvancedInput::Town},
                              {IDC_ADV_COUNTY, ListBox::County, AdvancedInput::County},
                              {IDC_ADV_POSTCODEAREA, ListBox::PostcodeArea, AdvancedInput::PostcodeArea}};

// Null before WM_INITDIALOG stores the data and after WM_NCDESTROY clears it.
PanelData* DataOf(HWND panel) { return reinterpret_cast<PanelData*>(GetWindowLongPtrW(panel, DWLP_USER)); }

std::string TextOf(HWND control) {
    const int n = GetWindowTextLengthW(control);
    // The buffer has room for the terminating null GetWindowTextW writes; the resize drops it
    // before the UTF-8 conversion.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(control, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return win32::ToUtf8(text);
}

// Only a change is written: writing the same text again would move the caret of a box being typed in.
void SetText(HWND control, const std::string& text) {
    if (TextOf(control) != text) SetWindowTextW(control, win32::ToWide(text).c_str());
}

// Null for any id that is not one of the six criteria, which PanelProc uses to tell a criterion
// input from other controls.
std::string* CriterionOf(AdvancedCriteria& c, int id) {
    switch (id) {
    case IDC_ADV_ORGANISATION: return &c.Organisation;
    case IDC_ADV_BUILDING: return &c.Building;
    case IDC_ADV_STREET: return &c.Street;
    case IDC_ADV_TOWN: return &c.Town;
    case IDC_ADV_COUNTY: return &c.County;
    case IDC_ADV_POSTCODEAREA: return &c.PostcodeArea;
    default: return nullptr;
    }
}

// Each id here must have a case in CriterionOf, since ReadCriteria dereferences its result
// unchecked.
constexpr int kCriterionIds[] = {IDC_ADV_ORGANISATION, IDC_ADV_BUILDING, IDC_ADV_STREET,
                                 IDC_ADV_TOWN,         IDC_ADV_COUNTY,   IDC_ADV_POSTCODEAREA};

// Overwrites all six criteria from the controls, so the handler sees everything on screen, not
// only the field that changed.
void ReadCriteria(HWND panel, PanelData& d) {
    for (int id : kCriterionIds) *CriterionOf(d.advanced.criteria, id) = TextOf(GetDlgItem(panel, id));
}

const std::vector<std::string>& EntriesOf(const LookupListsState& lists, ListBox box) {
    switch (box) {
    case ListBox::Town: return lists.Towns;
    case ListBox::County: return lists.Counties;
    case ListBox::PostcodeArea: break;
    }
    return lists.PostcodeAreas;
}

// The edit part of a list box: the type-ahead works on the keys typed there.
HWND EditOf(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

// Offers each typed character, with the edit's text and selection, to the handler; when the
// handler consumes it the character never reaches the edit, and the handler's text and selection
// are written instead. Example: "Ab" with the caret at the end gives ComboEdit{"Ab", 2, 0}.
LRESULT CALLBACK ListEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    if (msg == WM_CHAR) {
        HWND combo = GetParent(edit);
        HWND panel = GetParent(combo);
        PanelData* d = DataOf(panel);
        const ListControl* list = reinterpret_cast<const ListControl*>(ref);
        if (d && list) {
            DWORD start = 0, end = 0;
            SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            // CB_GETEDITSEL gives start and end, while ComboEdit holds start and length: start 2
            // and end 5 give length 3.
            const ComboEdit before{TextOf(combo), static_cast<int>(start), static_cast<int>(end - start)};
            const TypeAheadResult r = d->handler.OnAdvancedListKey(list->box, before, static_cast<char32_t>(wParam));
            if (r.consumed) {
                // The entry is selected before the text is written, since selecting puts the
                // entry's own text in the edit.
                if (r.matchedEntry >= 0) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(r.matchedEntry), 0);
                SetWindowTextW(combo, win32::ToWide(r.edit.text).c_str());
                SendMessageW(combo, CB_SETEDITSEL, 0,
                             MAKELPARAM(r.edit.selStart, r.edit.selStart + r.edit.selLength));
                return 0;
            }
        }
    }
    // WM_NCDESTROY is the last message the edit gets, so the subclass is removed just as the edit
    // goes.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(edit, ListEditProc, kListEditSubclass);
    return DefSubclassProc(edit, msg, wParam, lParam);
}

// Redraw is off while the list is emptied and refilled, then the control is repainted once; the
// text is written back after CB_RESETCONTENT, which also empties the edit.
void FillList(HWND combo, const std::vector<std::string>& entries, const std::string& text) {
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& e : entries) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::ToWide(e).c_str()));
    }
    SetWindowTextW(combo, win32::ToWide(text).c_str());
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(combo, nullptr, TRUE);
}

// Compares only Key, Text and Expanded, so a change of Parent or Heading alone does not redraw the
// tree.
bool SameTree(const std::vector<ResultsNode>& a, const std::vector<ResultsNode>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Key != b[i].Key || a[i].Text != b[i].Text || a[i].Expanded != b[i].Expanded) return false;
    }
    return true;
}

}  // namespace

// Each node's Parent must be kNoParent or the index of an earlier node, since items is filled in
// order. Expansion runs as a second pass, once every child exists.
void DrawResultsTree(HWND tree, const std::vector<ResultsNode>& nodes) {
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    std::vector<HTREEITEM> items(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ResultsNode& n = nodes[i];
        std::wstring text = win32::ToWide(n.Text);
        TVINSERTSTRUCTW insert{};
        insert.hParent = n.Parent == kNoParent ? TVI_ROOT : items[n.Parent];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = text.data();
        // The node's index, which SelectedKey looks up in drawnTree.
        insert.item.lParam = static_cast<LPARAM>(i);
        items[i] = TreeView_InsertItem(tree, &insert);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].Heading && nodes[i].Expanded && items[i]) TreeView_Expand(tree, items[i], TVE_EXPAND);
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}

namespace {

// The key of the tree's selected node; empty when none.
std::string SelectedKey(HWND panel, const PanelData& d) {
    HWND tree = GetDlgItem(panel, IDC_ADV_TREE);
    HTREEITEM item = TreeView_GetSelection(tree);
    if (!item) return {};
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!TreeView_GetItem(tree, &data)) return {};
    // drawnTree is replaced together with each redraw, so the index refers to the nodes on screen;
    // one out of range gives an empty key.
    const auto i = static_cast<std::size_t>(data.lParam);
    return i < d.drawnTree.size() ? d.drawnTree[i].Key : std::string();
}

// Any id other than the first five maps to PostcodeArea; PanelProc calls it only for ids
// CriterionOf accepts.
AdvancedInput InputOf(int id) {
    switch (id) {
    case IDC_ADV_ORGANISATION: return AdvancedInput::Organisation;
    case IDC_ADV_BUILDING: return AdvancedInput::Building;
    case IDC_ADV_STREET: return AdvancedInput::Street;
    case IDC_ADV_TOWN: return AdvancedInput::Town;
    case IDC_ADV_COUNTY: return AdvancedInput::County;
    default: return AdvancedInput::PostcodeArea;
    }
}

// WM_INITDIALOG stores the data and subclasses the list edits; any message that arrives before it,
// or after WM_NCDESTROY, gets FALSE.
INT_PTR CALLBACK PanelProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrW(panel, DWLP_USER, lParam);
        for (const ListControl& list : kLists) {
            // A combo without an edit part gets no subclass and so no type-ahead.
            if (HWND edit = EditOf(GetDlgItem(panel, list.id))) {
                SetWindowSubclass(edit, ListEditProc, kListEditSubclass, reinterpret_cast<DWORD_PTR>(&list));
            }
        }
        return FALSE;
    }
    PanelData* d = DataOf(panel);
    if (!d) return FALSE;
    switch (msg) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // All three buttons read the criteria first, so the handler sees the current text
        // whichever button it is.
        if (code == BN_CLICKED && (id == IDC_ADV_FIND || id == IDC_ADV_CLOSE || id == IDC_ADV_LOADNEWLISTS)) {
            ReadCriteria(panel, *d);
            if (id == IDC_ADV_FIND) d->handler.OnAdvancedFind();
            if (id == IDC_ADV_CLOSE) d->handler.OnAdvancedClose();
            if (id == IDC_ADV_LOADNEWLISTS) d->handler.OnAdvancedLoadNewLists();
            return TRUE;
        }
        // Leaving an input checks the criteria; a list box may only be left with one of its entries.
        if ((code == EN_KILLFOCUS || code == CBN_KILLFOCUS) && CriterionOf(d->advanced.criteria, id)) {
            // While the panel state says hidden, no criteria are read and the handler is not
            // asked.
            if (!d->advanced.panel.Visible) return TRUE;  // the panel is going away
            ReadCriteria(panel, *d);
            const LeavingCheck check = d->handler.OnAdvancedInputLeft(InputOf(id));
            // Posted: the focus is on its way to another control, which must first have it.
            if (check.keepFocus) PostMessageW(panel, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(panel, id)), TRUE);
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The selection, not the click point, picks the node; an empty key means nothing is
        // chosen, and TRUE is returned either way.
        if (header->idFrom == IDC_ADV_TREE && header->code == NM_DBLCLK) {
            const std::string key = SelectedKey(panel, *d);
            if (!key.empty()) d->handler.OnAdvancedChoose(key);
            return TRUE;
        }
        return FALSE;
    }
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id != IDC_ADV_TOPWARNING && id != IDC_ADV_BOTTOMWARNING) return FALSE;
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Only the two warning labels get red text, drawn transparently over the button-face
        // brush; other statics keep the defaults.
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    // DWLP_USER is cleared before the data is freed, so any later DataOf returns null.
    case WM_NCDESTROY:
        SetWindowLongPtrW(panel, DWLP_USER, 0);
        delete d;
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

// Tree-view classes are registered before the template creates its tree; the data is freed here if
// creation fails, and otherwise the panel frees it on WM_NCDESTROY.
HWND CreateAdvancedPanel(HINSTANCE instance, HWND main, AdvSearch& advanced, AdvancedPanelHandler& handler) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    auto* data = new PanelData{advanced, handler, false, {}, {0, 0, 0}};
    HWND panel = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_ADVANCED), main, PanelProc,
                                    reinterpret_cast<LPARAM>(data));
    if (!panel) {
        delete data;
        return nullptr;
    }
    // This id is what AdvancedPanelOf finds the panel by.
    SetWindowLongPtrW(panel, GWLP_ID, IDD_ADVANCED);
    // Where the search row starts, and in the tab order right after the search row's controls.
    RECT at{7, 6, 0, 0};
    // Converts 7 and 6 dialog units to pixels in the main window's font.
    MapDialogRect(main, &at);
    SetWindowPos(panel, GetDlgItem(main, IDC_COMMAND9), at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return panel;
}

HWND AdvancedPanelOf(HWND main) { return GetDlgItem(main, IDD_ADVANCED); }

// Does nothing for a null panel or one without data; texts go through SetText, which skips
// unchanged text.
void RenderAdvancedPanel(HWND panel) {
    PanelData* d = panel ? DataOf(panel) : nullptr;
    if (!d) return;
    const AdvancedPanelState& s = d->advanced.panel;
    // Not const, because the one-shot focus request is cleared here.
    LookupListsState& lists = d->advanced.lists.window;

    for (const int id : {IDC_ADV_ORGANISATION, IDC_ADV_BUILDING, IDC_ADV_STREET}) {
        SetText(GetDlgItem(panel, id), *CriterionOf(d->advanced.criteria, id));
    }
    // A list's edit text is written only when FillList refills it; otherwise the box keeps what
    // the user typed.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<std::string>& entries = EntriesOf(lists, kLists[i].box);
        if (entries.size() != d->drawnEntries[i]) {
            FillList(GetDlgItem(panel, kLists[i].id), entries, *CriterionOf(d->advanced.criteria, kLists[i].id));
            d->drawnEntries[i] = entries.size();
        }
    }
    ShowWindow(GetDlgItem(panel, IDC_ADV_LOADNEWLISTS), lists.LoadNewListsVisible ? SW_SHOWNA : SW_HIDE);
    EnableWindow(GetDlgItem(panel, IDC_ADV_FIND), s.FindEnabled);
    SetText(GetDlgItem(panel, IDC_ADV_CRITERIA), s.CriteriaLabel);
    SetText(GetDlgItem(panel, IDC_ADV_TOPWARNING), s.TopWarning);
    ShowWindow(GetDlgItem(panel, IDC_ADV_TOPWARNING), s.TopWarningVisible ? SW_SHOWNA : SW_HIDE);
    SetText(GetDlgItem(panel, IDC_ADV_BOTTOMWARNING), s.BottomWarning);
    ShowWindow(GetDlgItem(panel, IDC_ADV_BOTTOMWARNING), s.BottomWarningVisible ? SW_SHOWNA : SW_HIDE);
    if (!SameTree(s.Tree.Nodes, d->drawnTree)) {
        DrawResultsTree(GetDlgItem(panel, IDC_ADV_TREE), s.Tree.Nodes);
        d->drawnTree = s.Tree.Nodes;
    }

    // Acts only when Visible differs from shown, so the focus moves to the first input once per
    // opening.
    if (s.Visible != d->shown) {
        d->shown = s.Visible;
        ShowWindow(panel, s.Visible ? SW_SHOWNA : SW_HIDE);
        // Opened: the caret goes into the first criterion.
        if (s.Visible) SetFocus(GetDlgItem(panel, IDC_ADV_ORGANISATION));
    }
    // The request is cleared even while the panel is hidden, so it is dropped rather than kept for
    // the next opening.
    if (lists.FocusFirstVisibleInput) {
        lists.FocusFirstVisibleInput = false;  // a one-shot request of the lists' download
        if (s.Visible) SetFocus(GetDlgItem(panel, IDC_ADV_ORGANISATION));
    }
}

// True whenever the focus is inside the visible panel, even when no node gets chosen, so the
// caller takes Enter as handled.
bool AdvancedPanelEnter(HWND main) {
    HWND panel = AdvancedPanelOf(main);
    PanelData* d = panel ? DataOf(panel) : nullptr;
    if (!d || !IsWindowVisible(panel) || !IsChild(panel, GetFocus())) return false;
    ReadCriteria(panel, *d);
    if (GetFocus() == GetDlgItem(panel, IDC_ADV_TREE)) {
        const std::string key = SelectedKey(panel, *d);
        if (!key.empty()) d->handler.OnAdvancedChoose(key);
    } else {
        d->handler.OnAdvancedFind();
    }
    return true;
}

}  // namespace kestro::app
