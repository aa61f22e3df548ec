#include "platform/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/wide.h"

namespace kestro::win32 {

namespace {

const wchar_t kOwnerClass[] = L"KestroClipboardOwner";

bool OpenWithRetry(HWND owner) {
    for (int i = 0; i < 20; ++i) {
        if (OpenClipboard(owner)) return true;
        ::Sleep(10);
    }
    return false;
}

HGLOBAL GlobalText(const std::wstring& text) {
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!mem) return nullptr;
    void* p = GlobalLock(mem);
    if (!p) {
        GlobalFree(mem);
        return nullptr;
    }
    std::memcpy(p, text.c_str(), bytes);
    GlobalUnlock(mem);
    return mem;
}

// Hands the offered text to the clipboard; the clipboard is open (by the system while it asks for
// the format, or by us). On success the clipboard owns the memory; otherwise it is ours to free.
void HandOver(const std::wstring& text) {
    if (HGLOBAL mem = GlobalText(text)) {
        if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    }
}

LRESULT CALLBACK OwnerProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Clipboard*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (msg) {
    case WM_RENDERFORMAT:
        if (self && wParam == CF_UNICODETEXT) self->Render();
        return 0;
    case WM_RENDERALLFORMATS:
        // The owner goes away: leave the text on the clipboard for later pastes.
        if (self && OpenClipboard(window)) {
            if (GetClipboardOwner() == window) self->Render();
            CloseClipboard();
        }
        return 0;
    case WM_DESTROYCLIPBOARD:
        if (self) self->Released();
        return 0;
    default:
        return DefWindowProcW(window, msg, wParam, lParam);
    }
}

}  // namespace

Win32Clipboard::Win32Clipboard() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kOwnerClass;
    RegisterClassW(&wc);  // fails harmlessly when a second object registers it again
    owner_ = CreateWindowExW(0, kOwnerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (owner_) SetWindowLongPtrW(owner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Clipboard::~Win32Clipboard() {
    if (!owner_) return;
    if (pending_ && OpenClipboard(owner_)) {
        if (GetClipboardOwner() == owner_) Render();
        CloseClipboard();
    }
    SetWindowLongPtrW(owner_, GWLP_USERDATA, 0);
    DestroyWindow(owner_);
}

void Win32Clipboard::Render() {
    HandOver(offered_);
    pending_ = false;
}

void Win32Clipboard::Released() { pending_ = false; }

void Win32Clipboard::WaitForPendingPaste() {
    const ULONGLONG deadline = GetTickCount64() + kPasteWaitMs;
    while (pending_ && GetTickCount64() < deadline) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!pending_) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    if (pending_ && owner_ && OpenWithRetry(owner_)) {
        // Nobody pasted in time: hand the text over now so that it is not lost with the offer.
        if (GetClipboardOwner() == owner_) Render();
        CloseClipboard();
    }
    pending_ = false;
}

bool Win32Clipboard::Clear() {
    WaitForPendingPaste();
    if (!OpenWithRetry(owner_)) return false;
    const bool ok = EmptyClipboard() != 0;
    CloseClipboard();
    return ok;
}

bool Win32Clipboard::SetText(const std::string& text) {
    WaitForPendingPaste();
    if (!OpenWithRetry(owner_)) return false;
    EmptyClipboard();
    offered_ = ToWide(text);
    bool ok = false;
    if (owner_) {
        SetClipboardData(CF_UNICODETEXT, nullptr);
        // A delayed offer returns no handle; what counts is that the format is now announced.
        ok = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
        pending_ = ok;
    } else {
        HGLOBAL mem = GlobalText(offered_);
        ok = mem && SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
        if (!ok && mem) GlobalFree(mem);
    }
    CloseClipboard();
    return ok;
}

namespace {

// A format kept whole is one whose data is a block of memory (text of every kind, DIB bitmaps,
// "HTML Format", "Rich Text Format", file lists), up to 64 MB. CF_BITMAP, CF_PALETTE and the
// metafiles are GDI handles that can't be copied as bytes; the system makes CF_BITMAP again from
// the CF_DIB it synthesised. Private and owner-drawn formats mean something only to the program
// that put them there.
constexpr SIZE_T kMostFormatBytes = 64u << 20;

bool KeptWhole(UINT format) {
    switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
    case CF_METAFILEPICT:
    case CF_ENHMETAFILE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE: return false;
    default: break;
    }
    if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) return false;
    if (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST) return false;
    return true;
}

std::string FormatName(UINT format) {
    if (format < 0xC000) return "";  // a standard format: its number is the same everywhere
    wchar_t name[256];
    const int n = GetClipboardFormatNameW(format, name, 256);
    return n > 0 ? ToUtf8(std::wstring(name, static_cast<size_t>(n))) : "";
}

}  // namespace

std::optional<ClipboardContent> Win32Clipboard::GetContent() {
    // Text of ours still on offer is rendered when GetClipboardData asks for it (WM_RENDERFORMAT,
    // sent straight to the owner window on this thread).
    if (!OpenWithRetry(owner_)) return std::nullopt;
    ClipboardContent content;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        if (!KeptWhole(format)) continue;
        HANDLE h = GetClipboardData(format);
        const SIZE_T size = h ? GlobalSize(h) : 0;
        if (size == 0 || size > kMostFormatBytes) continue;
        const void* p = GlobalLock(h);
        if (!p) continue;
        content.push_back({format, FormatName(format), std::string(static_cast<const char*>(p), size)});
        GlobalUnlock(h);
    }
    CloseClipboard();
    return content;
}

bool Win32Clipboard::SetContent(const ClipboardContent& content) {
    WaitForPendingPaste();
    if (!OpenWithRetry(owner_)) return false;
    EmptyClipboard();
    bool ok = true;
    for (const ClipboardFormat& f : content) {
        const UINT format = f.name.empty() ? f.id : RegisterClipboardFormatW(ToWide(f.name).c_str());
        HGLOBAL mem = format ? GlobalAlloc(GMEM_MOVEABLE, f.bytes.size()) : nullptr;
        void* p = mem ? GlobalLock(mem) : nullptr;
        if (!p) {
            if (mem) GlobalFree(mem);
            ok = false;
            continue;
        }
        std::memcpy(p, f.bytes.data(), f.bytes.size());
        GlobalUnlock(mem);
        if (!SetClipboardData(format, mem)) {
            GlobalFree(mem);
            ok = false;
        }
    }
    CloseClipboard();
    return ok;
}

std::optional<std::string> Win32Clipboard::GetText() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    if (!OpenWithRetry(owner_)) return std::nullopt;
    std::optional<std::string> result;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            result = ToUtf8(p);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return result;
}

}  // namespace kestro::win32
