#pragma once
// Time from Windows: the performance counter (monotonic), the local wall clock and Sleep.
#include "platform/clock.h"

namespace kestro {

class Win32Clock : public Clock {
public:
    double MonotonicSeconds() override;
    LocalDateTime Now() override;
    void Sleep(double seconds) override;
};

}  // namespace kestro
