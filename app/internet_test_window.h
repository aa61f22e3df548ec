#pragma once
#include <windows.h>

#include "server/talk_to_server.h"
#include "lookup/session.h"

namespace kestro::app {

// The internet access test window over InternetAccessTest: the test button runs the test, Cancel
// asks before it gives the test up.
class InternetAccessTestWindow {
public:
    InternetAccessTestWindow(HINSTANCE instance, Session& session) : instance_(instance), session_(session) {}

    // Shows the window and returns its result once it has closed: 1 when the test passed, else 0.
    int Run();

private:
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Render(HWND window) const;
    void OnTest(HWND window);

    HINSTANCE instance_;
    Session& session_;
    InternetAccessTest state_;
};

}  // namespace kestro::app
