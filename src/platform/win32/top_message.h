#pragma once
// Message and input boxes that show above the application the user works in, and top-most
// placement of a window.
#include <windows.h>

#include <string>

namespace kestro {

// A standard message box owned by a hidden top-most window that takes the foreground first.
// style is a MessageBox style (buttons, icon); -99 means 0, one OK button. An empty title means
// programTitle. Returns the button pressed (IDOK, IDYES...).
int ShowTopMessage(const std::string& programTitle, const std::string& prompt, int style, const std::string& title);

// The same for a one-line input box with OK and Cancel, the default text filled in and selected.
// Returns the text typed; empty when cancelled.
std::string AskTopInput(const std::string& programTitle, const std::string& prompt, const std::string& title,
                        const std::string& defaultText);

// Places the window above all non-top-most windows without moving or sizing it.
void MakeTopMost(HWND window);

}  // namespace kestro
