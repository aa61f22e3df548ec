#include "interfacing/console_windows.h"

#include "common/text_case.h"

namespace kestro {

namespace {

// The hosts that draw a console or terminal on Windows, by the class of their top-level window.
constexpr std::string_view kConsoleWindowClasses[] = {
    "ConsoleWindowClass",             // the system's console host: cmd, PowerShell, every "... Prompt"
    "WineConsoleClass",               // Wine's console host
    "CASCADIA_HOSTING_WINDOW_CLASS",  // Windows Terminal
    "mintty",                         // Git Bash, MSYS2, Cygwin, WSLtty
    "PuTTY",                          // PuTTY's sessions (SSH, Telnet, serial)
    "VirtualConsoleClass",            // ConEmu and Cmder
};

}  // namespace

bool IsConsoleWindowClass(std::string_view className) {
    for (std::string_view c : kConsoleWindowClasses) {
        if (EqualsAsciiNoCase(className, c)) return true;
    }
    return false;
}

}  // namespace kestro
