#pragma once
// A clock that moves only when told to: sleeping advances it at once and is recorded.
#include <vector>

#include "platform/clock.h"

namespace kestro {

class FakeClock : public Clock {
public:
    double MonotonicSeconds() override { return now_; }
    LocalDateTime Now() override { return wall_; }
    void Sleep(double seconds) override {
        sleeps_.push_back(seconds);
        if (seconds > 0) now_ += seconds;
    }

    void Advance(double seconds) { now_ += seconds; }
    void SetWallClock(const LocalDateTime& t) { wall_ = t; }
    const std::vector<double>& Sleeps() const { return sleeps_; }

private:
    double now_ = 1000.0;
    LocalDateTime wall_{2026, 12, 12, 9, 30, 15};
    std::vector<double> sleeps_;
};

}  // namespace kestro
