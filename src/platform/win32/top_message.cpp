#include "platform/win32/top_message.h"

#include <vector>

#include "platform/win32/wide.h"

namespace kestro {

namespace {

constexpr int kNoStyle = -99;
constexpr WORD kPromptId = 100;
constexpr WORD kEditId = 101;

std::wstring Caption(const std::string& programTitle, const std::string& title) {
    return win32::ToWide(title.empty() ? programTitle : title);
}

// A hidden, top-most window that owns the box. Taking the foreground with it first lets the box
// come up in front of the application the user is in rather than behind it.
class TopOwner {
public:
    TopOwner() {
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (window_) {
            MakeTopMost(window_);
            SetForegroundWindow(window_);
        }
    }
    ~TopOwner() {
        if (window_) DestroyWindow(window_);
    }
    TopOwner(const TopOwner&) = delete;
    TopOwner& operator=(const TopOwner&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_ = nullptr;
};

// An in-memory dialog template, built in code so that the input box needs no resource script.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short cx, short cy, WORD items) {
        Dword(style);
        Dword(0);  // extended style
        Word(items);
        Short(0);
        Short(0);
        Short(cx);
        Short(cy);
        Word(0);  // no menu
        Word(0);  // standard dialog class
        Word(0);  // empty title, set when the dialog opens
        Word(8);  // DS_SETFONT: point size and face
        Text(L"MS Shell Dlg");
    }
    // One control of a predefined class (0x0080 button, 0x0081 edit, 0x0082 static).
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
              const wchar_t* text) {
        while (data_.size() % 2 != 0) data_.push_back(0);  // each item starts on a DWORD boundary
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Short(x);
        Short(y);
        Short(cx);
        Short(cy);
        Word(id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(data_.data()); }

private:
    void Word(WORD w) { data_.push_back(w); }
    void Short(short s) { data_.push_back(static_cast<WORD>(s)); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const wchar_t* s) {
        for (; *s; ++s) data_.push_back(static_cast<WORD>(*s));
        data_.push_back(0);
    }
    std::vector<WORD> data_;  // WORD elements keep the start DWORD-aligned
};

struct InputBoxState {
    std::wstring prompt, title, text;
};

INT_PTR CALLBACK InputBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            auto* box = reinterpret_cast<InputBoxState*>(lParam);
            SetWindowLongPtrW(dlg, DWLP_USER, lParam);
            SetWindowTextW(dlg, box->title.c_str());
            SetDlgItemTextW(dlg, kPromptId, box->prompt.c_str());
            SetDlgItemTextW(dlg, kEditId, box->text.c_str());
            MakeTopMost(dlg);
            SetForegroundWindow(dlg);
            const HWND edit = GetDlgItem(dlg, kEditId);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SetFocus(edit);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            if (id == IDOK) {
                auto* box = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dlg, DWLP_USER));
                const HWND edit = GetDlgItem(dlg, kEditId);
                std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
                text.resize(
                    static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
                box->text = text;
                EndDialog(dlg, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dlg, IDCANCEL);
                return TRUE;
            }
            break;
        }
        default:
            break;
    }
    return FALSE;
}

}  // namespace

int ShowTopMessage(const std::string& programTitle, const std::string& prompt, int style,
                   const std::string& title) {
    const UINT type = style == kNoStyle ? 0u : static_cast<UINT>(style);
    TopOwner owner;
    // MB_TOPMOST and MB_SETFOREGROUND as well: Windows may refuse the owner the foreground when this
    // program is not the active one, and the box must still come up in front.
    return MessageBoxW(owner.get(), win32::ToWide(prompt).c_str(), Caption(programTitle, title).c_str(),
                       type | MB_TOPMOST | MB_SETFOREGROUND);
}

std::string AskTopInput(const std::string& programTitle, const std::string& prompt, const std::string& title,
                        const std::string& defaultText) {
    DialogTemplate tmpl(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 260, 82,
                        4);
    tmpl.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 246, 36, kPromptId, 0x0082, L"");
    tmpl.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 46, 246, 13, kEditId, 0x0081, L"");
    tmpl.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 149, 63, 50, 14, IDOK, 0x0080, L"OK");
    tmpl.Item(BS_PUSHBUTTON | WS_TABSTOP, 203, 63, 50, 14, IDCANCEL, 0x0080, L"Cancel");

    InputBoxState box{win32::ToWide(prompt), Caption(programTitle, title), win32::ToWide(defaultText)};
    TopOwner owner;
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), tmpl.get(), owner.get(),
                                                   InputBoxProc, reinterpret_cast<LPARAM>(&box));
    return answer == IDOK ? win32::ToUtf8(box.text) : std::string();
}

void MakeTopMost(HWND window) { SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

}  // namespace kestro
