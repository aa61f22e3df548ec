#include "platform/win32/win32_window_tree.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>

#include "platform/win32/wide.h"

namespace kestro::win32 {
namespace {

// How long a window of another program may take to answer a text request. A hung program is
// not waited for at all (SMTO_ABORTIFHUNG); its windows read as empty instead of stopping the
// activation.
constexpr UINT kTextRequestTimeoutMs = 1000;
// More windows than any one parent holds; see SiblingsFrom.
constexpr std::size_t kMaxSiblings = 100000;

HWND Handle(WindowId window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
WindowId Id(HWND window) { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window)); }

// The window and its next siblings in Z order. A window re-ordered or destroyed during the walk
// can send GetWindow round in a circle or end it early; the walk stops at a window it has seen.
std::vector<WindowId> SiblingsFrom(HWND first) {
    std::vector<WindowId> windows;
    std::set<HWND> seen;
    for (HWND w = first; w != nullptr && windows.size() < kMaxSiblings; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!seen.insert(w).second) break;
        windows.push_back(Id(w));
    }
    return windows;
}

// A surrogate pair cut in half at the end of a read is dropped.
std::string Utf8Of(std::wstring text) {
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
    return ToUtf8(text);
}

}  // namespace

WindowId Win32WindowTree::ForegroundWindow() { return Id(GetForegroundWindow()); }

std::vector<WindowId> Win32WindowTree::TopLevelWindows() {
    return SiblingsFrom(GetWindow(GetDesktopWindow(), GW_CHILD));
}

std::vector<WindowId> Win32WindowTree::ChildrenOf(WindowId window) {
    // A null handle would name the desktop to some window functions; it has no children here.
    if (window == kNoWindow || !IsWindow(Handle(window))) return {};
    return SiblingsFrom(GetWindow(Handle(window), GW_CHILD));
}

std::optional<WindowFacts> Win32WindowTree::FactsOf(WindowId window) {
    const HWND w = Handle(window);
    if (window == kNoWindow || !IsWindow(w)) return std::nullopt;
    WindowFacts facts;
    facts.style = static_cast<std::uint32_t>(GetWindowLongW(w, GWL_STYLE));
    facts.exStyle = static_cast<std::uint32_t>(GetWindowLongW(w, GWL_EXSTYLE));
    facts.owner = Id(GetWindow(w, GW_OWNER));
    // GetParent answers with the owner for an owned pop-up window; only a child window has a
    // parent here, so that owned top-level windows are judged by their owner and styles.
    if (facts.style & WS_CHILD) facts.parent = Id(GetAncestor(w, GA_PARENT));
    facts.visible = IsWindowVisible(w) != FALSE;
    RECT r{};
    if (!GetWindowRect(w, &r)) return std::nullopt;  // destroyed since IsWindow
    facts.rect = WindowRect{r.left, r.top, r.right, r.bottom};
    return facts;
}

std::string Win32WindowTree::TitleOf(WindowId window, std::size_t maxChars) {
    if (window == kNoWindow || maxChars == 0) return {};
    std::wstring buffer(maxChars + 1, L'\0');
    const int n = GetWindowTextW(Handle(window), buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return Utf8Of(std::move(buffer));
}

std::string Win32WindowTree::TextOf(WindowId window, std::size_t maxChars) {
    const HWND w = Handle(window);
    if (window == kNoWindow || maxChars == 0 || !IsWindow(w)) return {};
    const UINT flags = SMTO_NORMAL | SMTO_ABORTIFHUNG;
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, flags, kTextRequestTimeoutMs, &length) ||
        length == 0) {
        return {};
    }
    const std::size_t chars = length < maxChars ? static_cast<std::size_t>(length) : maxChars;
    std::wstring buffer(chars + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), flags,
                             kTextRequestTimeoutMs, &copied)) {
        return {};
    }
    // The window may report fewer characters than it announced; the terminating NUL ends the text.
    buffer.resize(std::min<std::size_t>(static_cast<std::size_t>(copied), chars));
    buffer.resize(std::wcslen(buffer.c_str()));
    return Utf8Of(std::move(buffer));
}

namespace {

std::optional<std::uint32_t> TokenIntegrity(HANDLE token) {
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size == 0) return std::nullopt;
    std::string buffer(size, '\0');
    if (!GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) return std::nullopt;
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    const UCHAR count = *GetSidSubAuthorityCount(label->Label.Sid);
    if (count == 0) return std::nullopt;
    return static_cast<std::uint32_t>(*GetSidSubAuthority(label->Label.Sid, count - 1u));
}

}  // namespace

std::optional<std::uint32_t> Win32WindowTree::IntegrityLevelOf(WindowId window) {
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(Handle(window), &pid) || pid == 0)
        return std::nullopt;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return std::nullopt;
    HANDLE token = nullptr;
    std::optional<std::uint32_t> level;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
        level = TokenIntegrity(token);
        CloseHandle(token);
    } else if (GetLastError() == ERROR_ACCESS_DENIED) {
        // The system lets us open the program but not its token: it is the elevated token of a
        // program run as administrator (a program of ours at our level hands its token to us).
        level = kHighIntegrity;
    }
    CloseHandle(process);
    return level;
}

std::optional<std::uint32_t> Win32WindowTree::OwnIntegrityLevel() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
    const auto level = TokenIntegrity(token);
    CloseHandle(token);
    return level;
}

WindowId Win32WindowTree::FocusIn(WindowId topLevel) {
    HWND top = Handle(topLevel);
    const DWORD thread = GetWindowThreadProcessId(top, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (thread == 0 || !GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) return kNoWindow;
    if (info.hwndFocus != top && !IsChild(top, info.hwndFocus)) return kNoWindow;
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(info.hwndFocus));
}

std::string Win32WindowTree::ClassOf(WindowId window) {
    wchar_t name[256];
    const int n = GetClassNameW(Handle(window), name, 256);
    return n > 0 ? ToUtf8(std::wstring(name, static_cast<size_t>(n))) : std::string();
}

}  // namespace kestro::win32
