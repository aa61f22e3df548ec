#pragma once
// The input of a console: what the program running in a console window reads as typed at its
// prompt. A console window is drawn by a console host (the system's classic one, a terminal
// program, Wine's); its input buffer can be reached only through a process attached to that
// console, and not every host has one whose window is the window in front (a terminal program
// runs its consoles out of sight). Any window or process may vanish at any moment: the typing
// then answers that no console was found.
#include <string>

#include "platform/window_tree.h"

namespace kestro {

struct ConsoleTyping {
    enum class Outcome {
        Typed,      // every character is in the console's input buffer, as key presses
        NoConsole,  // no console whose window this is could be reached; nothing was typed
        Failed,     // the console was reached but did not take the whole text
    };
    Outcome outcome = Outcome::NoConsole;
    std::string problem;  // for Failed (and, where known, NoConsole): what went wrong, for the log
};

class ConsoleInput {
public:
    virtual ~ConsoleInput() = default;
    // Puts the text into the input buffer of the console whose window this is, one key press per
    // character (a line end is Enter, a TAB is Tab), as if typed at its prompt. Nothing is pressed
    // after it. The program reading the console sees the characters whatever the keyboard layout.
    virtual ConsoleTyping TypeInto(WindowId window, const std::string& text) = 0;
    // True for the system's classic console window, whose system menu (Alt+Space) holds Edit, Paste.
    virtual bool IsClassicConsoleWindow(WindowId window) = 0;
};

}  // namespace kestro
