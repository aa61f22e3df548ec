#pragma once
// The lookup window: a dialog template (main_window.rc) of its own class, created hidden. Its
// procedure turns messages into calls of the handler and renders the states the core leaves.
#include <windows.h>

#include <string>

#include "lookup/lookup_window_state.h"
#include "shell/startup_sequence.h"

namespace kestro::app {

// What the window forwards; the program's controller answers.
class MainWindowHandler {
public:
    virtual ~MainWindowHandler() = default;
    // Find (the button, or Enter in the search box), and a double click or Enter on a row.
    virtual void OnFind() = 0;
    virtual void OnRowChosen(int pasteButton) = 0;
    // A menu entry or button by its identifier (control_ids.h).
    virtual void OnCommand(int id) = 0;
    virtual void OnHotKey(int id) = 0;
    virtual void OnTimer(int id) = 0;
    // A DDE client opened a conversation with the window; a command it executed waits.
    virtual void OnLinkOpen() = 0;
    virtual void OnLinkExecute() = 0;
    // The results list got or lost the keyboard focus.
    virtual void OnListFocus(bool hasFocus) = 0;
    // The close box: the window only hides.
    virtual void OnClose() = 0;
    // The window is going away: the program ends.
    virtual void OnDestroy() = 0;
};

// Creates the hidden window.
HWND CreateMainWindow(HINSTANCE instance, LookupWindowState& state, const MainWindowSetup& setup,
                      MainWindowHandler& handler);
// The set-up start-up leaves for the window: tooltips, menu entries, labels.
void ApplyMainWindowSetup(HWND window, const MainWindowSetup& setup);

// Draws the state into the window (after every call of the core).
void RenderMainWindow(HWND window);
// Reads the user's input back into the state: the search box, the selected row, the frame's boxes.
void ReadMainWindow(HWND window);

}  // namespace kestro::app
