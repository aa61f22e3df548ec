#pragma once
// The stop-watch behind the "StopWatch" log. It runs on the monotonic clock, so a timing that
// crosses the hour, midnight or a change of the wall clock is never negative.
#include <string>

#include "common/program_state.h"
#include "common/services.h"
#include "platform/clock.h"

namespace kestro {

void StartStopWatch(ProgramState& state, Clock& clock);
void StartStopWatch(Services& services);
// The seconds since the last StartStopWatch, rounded to 4 decimal places.
double StopWatchSeconds(const ProgramState& state, Clock& clock);
double StopWatchSeconds(Services& services);
// Seconds as the log shows them: up to 4 decimals, no trailing zeros ("1.25", "3", "0.0042").
std::string StopWatchText(double seconds);

}  // namespace kestro
