#include "platform/win32/message_pump.h"

#include <windows.h>

namespace kestro::win32 {
namespace {

void Dispatch(MSG& msg) {
    // Keys meant for a dialog (Enter pressing its default button, Tab, Escape) take the dialog's
    // path in every loop of the thread, the nested ones included: a plain dispatch hands Enter to
    // the control with the focus, and a list box drops it.
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && IsDialogMessageW(root, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace

void ProcessPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

void RunMessagesUntilDestroyed(void* window) {
    HWND hwnd = static_cast<HWND>(window);
    MSG msg;
    while (IsWindow(hwnd)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got < 0) return;
        Dispatch(msg);
    }
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
    return static_cast<int>(msg.wParam);
}

}  // namespace kestro::win32
