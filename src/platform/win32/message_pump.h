#pragma once
// Keeps the user interface alive while the one user-interface thread waits (a server fetch): the
// ProcessEvents step of the transport in the program.
namespace kestro::win32 {

// Dispatches every window message waiting for this thread, then returns. A WM_QUIT met on the way is
// posted again and ends the pumping, so that the main message loop still sees it.
void ProcessPendingMessages();

}  // namespace kestro::win32
