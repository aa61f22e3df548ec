/*
 * Checks that the stop-watch kept in ProgramState times from the fake clock's monotonic counter
 * rather than its wall clock, and that results are rounded and printed with at most four decimals.
 */
#include <gtest/gtest.h>

#include "common/stopwatch.h"
#include "platform/fake/fake_clock.h"

namespace kestro {
namespace {

TEST(StopWatch, MeasuresOnTheMonotonicClockRoundedTo4Places) {
    ProgramState state;
    FakeClock clock;
    clock.SetWallClock({2026, 12, 12, 9, 59, 59});
    StartStopWatch(state, clock);
    clock.Advance(2.123456);
    clock.SetWallClock({2026, 12, 12, 10, 0, 1});  // across the hour: still positive
    // 2.123456 seconds rounds to 2.1235 at four places, whatever the wall clock says.
    EXPECT_DOUBLE_EQ(StopWatchSeconds(state, clock), 2.1235);
    // Starting again moves the origin, so an immediate reading is zero.
    StartStopWatch(state, clock);
    EXPECT_DOUBLE_EQ(StopWatchSeconds(state, clock), 0.0);
}

TEST(StopWatch, TextHasUpTo4DecimalsWithoutTrailingZeros) {
    struct Case {
        double s;
        const char* text;
    };
    const Case cases[] = {{2.1235, "2.1235"}, {1.25, "1.25"}, {3.0, "3"},
                          {0.0042, "0.0042"}, {0.0, "0"},     {125.5, "125.5"}};
    for (const auto& c : cases) EXPECT_EQ(StopWatchText(c.s), c.text) << c.s;
}

}  // namespace
}  // namespace kestro
