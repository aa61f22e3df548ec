/*
 * Postcode command: takes exactly one TEXT argument and prints the text of CorrectPostcodeSlips's
 * result on its own line.
 */
#include <ostream>

#include "commands.h"
#include "lookup/postcode_slips.h"

namespace kestro::tool {

int Postcode(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, "postcode", OneArgumentProblem(args, "TEXT"));
    out << CorrectPostcodeSlips(args[0]).text << "\n";
    return 0;
}

}  // namespace kestro::tool
