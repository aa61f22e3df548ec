#ifdef _WIN32
#include <windows.h>

#include <ostream>
#include <string>

#include "commands.h"
#include "interfacing/key_sequence.h"
#include "interfacing/send_keys.h"
#include "platform/win32/keyboard.h"

namespace kestro::tool {

// kestro-tool send [--delay-ms N] SEQUENCE: waits N milliseconds (1000 unless told), time enough to
// put the keyboard focus where the keys should go, then types the sequence there.
int Send(const Args& args, std::ostream&, std::ostream& err) {
    unsigned long delayMs = 1000;
    std::size_t next = 0;
    if (!args.empty() && args[0] == "--delay-ms") {
        const std::string n = args.size() > 1 ? args[1] : std::string();
        if (n.empty() || n.size() > 7 || n.find_first_not_of("0123456789") != std::string::npos) {
            return ArgumentError(err, "send", "--delay-ms needs a whole number of milliseconds up to 9999999");
        }
        delayMs = std::stoul(n);
        next = 2;
    }
    if (args.size() != next + 1) {
        return ArgumentError(err, "send", OneArgumentProblem(Args(args.begin() + next, args.end()), "SEQUENCE"));
    }
    PrintKeyWarnings(KeySequenceWarnings(args[next]), err);
    Sleep(delayMs);
    win32::Win32KeyboardLayout layout;
    win32::Win32KeyboardInput input;
    std::string error;
    if (!SendKeys(args[next], false, layout, input, &error)) {
        err << "kestro-tool send: " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace kestro::tool
#endif
