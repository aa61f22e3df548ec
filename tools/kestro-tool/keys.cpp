#include <ostream>

#include "commands.h"
#include "interfacing/key_sequence.h"

#ifdef _WIN32
#include "platform/win32/keyboard.h"
#else
#include "platform/stdfs/us_keyboard_layout.h"
#endif

namespace kestro::tool {

// kestro-tool keys SEQUENCE: the key records the sequence makes on this machine's keyboard layout
// (the US layout on a native build), one "virtual-key scan-code flags" line each after a line naming
// the columns; a warning on standard error for each place that types something other than it seems
// to say.
int Keys(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, "keys", OneArgumentProblem(args, "SEQUENCE"));
#ifdef _WIN32
    win32::Win32KeyboardLayout layout;
#else
    UsKeyboardLayout layout;
#endif
    PrintKeyWarnings(KeySequenceWarnings(args[0]), err);
    const KeySequenceResult parsed = ParseKeySequence(args[0], layout);
    if (!parsed.ok) {
        err << "kestro-tool keys: " << parsed.error << "\n";
        return 2;
    }
    out << "virtual-key scan-code flags (1 extended, 2 key up, 4 Unicode: the scan code is the character)\n"
        << FormatKeyRecords(parsed.records);
    return 0;
}

}  // namespace kestro::tool
