/*
 * Formats a ProgramVersion in three ways. The number form reads back the text form, so 2.7.2 gives
 * 2.0702.
 */
#include "common/version.h"

#include <cstdio>
#include <cstdlib>

namespace kestro {

std::string ProgramVersionText(const ProgramVersion& v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d.%02d%02d", v.major, v.minor, v.revision);
    return buf;
}

double ProgramVersionNumber(const ProgramVersion& v) {
    return std::strtod(ProgramVersionText(v).c_str(), nullptr);
}

std::string ProgramVersionDotted(const ProgramVersion& v) {
    // No zero padding here: 2.7.2 stays "2.7.2".
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

}  // namespace kestro
