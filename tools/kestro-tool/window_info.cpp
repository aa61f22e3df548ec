#ifdef _WIN32
// kestro-tool window-info: the window information of the foreground window, after a pause that
// lets the user bring the application to the front.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "commands.h"
#include "interfacing/window_description.h"
#include "platform/win32/win32_window_tree.h"

namespace kestro::tool {
namespace {

constexpr unsigned long kDefaultDelayMs = 1000;
constexpr unsigned long kMaxDelayMs = 600000;

bool ParseDelay(const std::string& text, unsigned long& delayMs) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    delayMs = std::stoul(text);
    return delayMs <= kMaxDelayMs;
}

}  // namespace

int WindowInfo(const Args& args, std::ostream& out, std::ostream& err) {
    unsigned long delayMs = kDefaultDelayMs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--delay-ms") return ArgumentError(err, "window-info", UnexpectedArgumentProblem(args[i]));
        if (i + 1 >= args.size() || !ParseDelay(args[i + 1], delayMs)) {
            return ArgumentError(err, "window-info",
                                 "--delay-ms needs a whole number of milliseconds from 0 to " +
                                     std::to_string(kMaxDelayMs));
        }
        ++i;
    }
    Sleep(static_cast<DWORD>(delayMs));

    win32::Win32WindowTree tree;
    WindowInformation info;
    CollectWindowInformation(tree, info);
    const std::string text = WindowInformationText(info);

    // The text carries its own CR LF line ends, as in the file the program writes; the console's
    // text mode would turn each into CR CR LF.
    if (&out == &std::cout) {
        std::cout.flush();
        std::fflush(stdout);
        _setmode(_fileno(stdout), _O_BINARY);
    }
    out << text;
    out.flush();
    return 0;
}

}  // namespace kestro::tool
#endif
