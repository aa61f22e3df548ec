/*
 * Scramble and unscramble commands, both routed through one helper that runs EncodeString or
 * DecodeString on a single TEXT argument, prints the converted text, or maps a failed conversion
 * to its error text and exit code 2.
 */
#include <ostream>
#include <string_view>

#include "commands.h"
#include "server/scramble.h"

namespace kestro::tool {

namespace {

// Prints what one of the scrambling functions makes of the command's one argument.
int PrintConverted(const char* command, ScrambleResult (*convert)(std::string_view), const Args& args,
                   std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, command, OneArgumentProblem(args, "TEXT"));
    const ScrambleResult r = convert(args[0]);
    // On failure nothing goes to out; only the converter's error reaches err, and 2 is returned.
    if (!r.ok) {
        err << "kestro-tool: " << r.error << "\n";
        return 2;
    }
    out << r.text << "\n";
    return 0;
}

}  // namespace

int Scramble(const Args& args, std::ostream& out, std::ostream& err) {
    return PrintConverted("scramble", EncodeString, args, out, err);
}

int Unscramble(const Args& args, std::ostream& out, std::ostream& err) {
    return PrintConverted("unscramble", DecodeString, args, out, err);
}

}  // namespace kestro::tool
