#pragma once
#include <windows.h>

#include <string>

namespace kestro::app {

// The waiting window of start-up ("Finishing installation...Please wait..."): shown without
// waiting, and painted at once, because start-up then runs long steps without a message loop.
class FrmSpalshFirst {
public:
    explicit FrmSpalshFirst(HINSTANCE instance) : instance_(instance) {}
    ~FrmSpalshFirst() { Close(); }
    FrmSpalshFirst(const FrmSpalshFirst&) = delete;
    FrmSpalshFirst& operator=(const FrmSpalshFirst&) = delete;

    // Opens the window with the text, or shows the new text in the open window.
    void Show(const std::string& text);
    // Closes the window; nothing when it is not open.
    void Close();
    HWND Handle() const { return window_; }

private:
    HINSTANCE instance_;
    HWND window_ = nullptr;
};

}  // namespace kestro::app
