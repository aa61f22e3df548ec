#pragma once
// The thread's message loops: the main one, and the pump that keeps the user interface alive while
// the one user-interface thread waits (a server fetch, the focus grab): the ProcessEvents step.
namespace kestro::win32 {

// Dispatches every window message waiting for this thread, then returns. A WM_QUIT met on the way is
// posted again and ends the pumping, so that the main message loop still sees it.
void ProcessPendingMessages();

// The main message loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

// A modal loop of the program's own: runs the thread's messages as the main loop does until the
// window is destroyed (or WM_QUIT comes, which is posted again for the main loop).
void RunMessagesUntilDestroyed(void* window);

}  // namespace kestro::win32
