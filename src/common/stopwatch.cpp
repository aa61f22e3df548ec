/*
 * Times a stretch of work. The start mark is kept in ProgramState, and each reading subtracts it
 * from the clock's monotonic seconds. StopWatchText then writes such a reading in the form the log
 * shows.
 */
#include "common/stopwatch.h"

#include <cmath>
#include <cstdio>

namespace kestro {

void StartStopWatch(ProgramState& state, Clock& clock) { state.StopWatchStart = clock.MonotonicSeconds(); }

void StartStopWatch(Services& services) { StartStopWatch(services.state, services.clock); }

double StopWatchSeconds(const ProgramState& state, Clock& clock) {
    const double elapsed = clock.MonotonicSeconds() - state.StopWatchStart;
    // Rounds to four places: 1.23456 s becomes 12345.6, then 12346, then 1.2346.
    return std::round(elapsed * 10000.0) / 10000.0;
}

double StopWatchSeconds(Services& services) { return StopWatchSeconds(services.state, services.clock); }

std::string StopWatchText(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", seconds);
    std::string text(buf);
    // Drops trailing zeros. "%.4f" always writes a point, so the search stops there at the latest:
    // "1.2500" becomes "1.25", and "3.0000" becomes "3.".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative reading prints as "-0.0000" and would otherwise end as "-0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace kestro
