#pragma once
// The clock of the native build, on the C++ standard library.
#include "platform/clock.h"

namespace kestro {

class StdClock : public Clock {
public:
    double MonotonicSeconds() override;
    LocalDateTime Now() override;
    void Sleep(double seconds) override;
};

}  // namespace kestro
