#pragma once
#include <windows.h>

#include <string>

namespace kestro::app {

// How long the splash window stays unless a click or a key closes it first.
inline constexpr UINT kSplashMilliseconds = 2000;

// The splash window: the product name and the version text.
class SplashWindow {
public:
    explicit SplashWindow(HINSTANCE instance, UINT closeAfterMilliseconds = kSplashMilliseconds)
        : instance_(instance), milliseconds_(closeAfterMilliseconds) {}

    // Shows the window and returns once it has closed: by its own timer, or at a click or a key.
    void Show(const std::string& productName, const std::string& versionText);

private:
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    UINT milliseconds_;
    HFONT bigFont_ = nullptr;
};

}  // namespace kestro::app
