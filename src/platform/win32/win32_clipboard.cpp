#include "platform/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/wide.h"

namespace kestro::win32 {

namespace {
bool OpenWithRetry() {
    for (int i = 0; i < 20; ++i) {
        if (OpenClipboard(nullptr)) return true;
        ::Sleep(10);
    }
    return false;
}
}  // namespace

bool Win32Clipboard::Clear() {
    if (!OpenWithRetry()) return false;
    const bool ok = EmptyClipboard() != 0;
    CloseClipboard();
    return ok;
}

bool Win32Clipboard::SetText(const std::string& text) {
    const std::wstring wide = ToWide(text);
    const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!mem) return false;
    void* p = GlobalLock(mem);
    if (!p) {
        GlobalFree(mem);
        return false;
    }
    std::memcpy(p, wide.c_str(), bytes);
    GlobalUnlock(mem);
    if (!OpenWithRetry()) {
        GlobalFree(mem);
        return false;
    }
    EmptyClipboard();
    // On success the clipboard owns the memory; on failure it stays ours to free.
    const bool ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    CloseClipboard();
    if (!ok) GlobalFree(mem);
    return ok;
}

std::optional<std::string> Win32Clipboard::GetText() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    if (!OpenWithRetry()) return std::nullopt;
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
