/*
 * Unscramble command: decodes its one TEXT argument with DecodeString and prints the result, or
 * the error with exit code 2.
 */
#include <ostream>

#include "commands.h"
#include "server/scramble.h"

namespace kestro::tool {

int Unscramble(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, "unscramble", OneArgumentProblem(args, "TEXT"));
    const ScrambleResult r = DecodeString(args[0]);
    // Nothing reaches out on failure.
    if (!r.ok) {
        err << "kestro-tool: " << r.error << "\n";
        return 2;
    }
    out << r.text << "\n";
    return 0;
}

}  // namespace kestro::tool
