#pragma once
// Time: a monotonic clock for time-outs and the stop-watch, the local wall clock for log lines,
// and sleeping.
#include <string>

namespace kestro {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed point; never goes backwards.
    virtual double MonotonicSeconds() = 0;
    virtual LocalDateTime Now() = 0;
    virtual void Sleep(double seconds) = 0;
};

}  // namespace kestro
