#pragma once
// The program's icon in the notification area through Shell_NotifyIconW, version 4. The icon's
// messages go to a hidden window of its own (class kIconWindowClass, never shown), which turns
// them into two events: the icon chosen (a double click, or the version-4 selection by a click or
// from the keyboard) and its menu asked for (a right click, or Shift+F10 or the context key while
// the icon has the focus). When Explorer restarts, the notification area is new and empty: the
// window hears "TaskbarCreated" and adds the icon again with its last tooltip.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/notify_icon.h"

namespace kestro::win32 {

inline constexpr const wchar_t* kIconWindowClass = L"KestroLookupIcon";
// The message the shell sends the icon's window: the event in LOWORD(lParam), the icon's number in
// HIWORD(lParam), and for the menu the point to show it at in wParam.
inline constexpr UINT kIconCallbackMessage = WM_APP + 0x41;
inline constexpr UINT kIconNumber = 1;

enum class IconEvent { Chosen, MenuAsked };

class Win32NotifyIcon : public NotifyIcon {
public:
    using EventHandler = std::function<void(IconEvent)>;
    Win32NotifyIcon(HINSTANCE instance, EventHandler onEvent);
    ~Win32NotifyIcon() override;
    Win32NotifyIcon(const Win32NotifyIcon&) = delete;
    Win32NotifyIcon& operator=(const Win32NotifyIcon&) = delete;

    bool Show(const std::string& tooltip) override;
    void Remove() override;
    int ShowMenu(const std::vector<IconMenuEntry>& entries) override;

    HWND Window() const { return window_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    bool Add();

    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    UINT taskbarCreated_ = 0;
    EventHandler onEvent_;
    std::wstring tooltip_;
    bool added_ = false;
    bool menuOpen_ = false;
    bool anchorKnown_ = false;  // the menu's point came with the message that asked for it
    POINT anchor_{};
};

}  // namespace kestro::win32
