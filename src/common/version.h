#pragma once
#include <string>

#include "common/program_state.h"

namespace kestro {

// Major version, ".", minor and revision as two digits each: 2.7.2 gives "2.0702".
std::string ProgramVersionText(const ProgramVersion& v);
// The same read as a number (2.0702).
double ProgramVersionNumber(const ProgramVersion& v);
// Major, minor and revision joined by full stops: "3.1.0".
std::string ProgramVersionDotted(const ProgramVersion& v);

}  // namespace kestro
