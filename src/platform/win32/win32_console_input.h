#pragma once
#include "platform/console_input.h"

namespace kestro::win32 {

// A console's input buffer, reached by attaching this process to the console for the moment of
// writing (AttachConsole, WriteConsoleInputW, FreeConsole). A process that has a console of its own
// can write only into that one.
class Win32ConsoleInput : public ConsoleInput {
public:
    ConsoleTyping TypeInto(WindowId window, const std::string& text) override;
    bool IsClassicConsoleWindow(WindowId window) override;
};

}  // namespace kestro::win32
