#pragma once
// Window timers on a clock of their own for native tests: time moves only when the test advances
// it, and the ticks that fall due on the way are handed to the test's handler in time order. A
// handler may start and stop timers; what it changes holds for the ticks after it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/window_timers.h"

namespace kestro {

class FakeWindowTimers : public WindowTimers {
public:
    using TickHandler = std::function<void(int id)>;

    void Start(int id, unsigned intervalMs) override;
    void Stop(int id) override { timers_.erase(id); }

    // Test controls.
    bool Running(int id) const { return timers_.count(id) != 0; }
    // The interval of a running timer.
    std::optional<unsigned> Interval(int id) const;
    // Moves the clock on, handing every tick that falls due to the handler.
    void Advance(unsigned ms, const TickHandler& handler);
    // One tick of a running timer now, whatever its interval; false when it does not run.
    bool Fire(int id, const TickHandler& handler);
    std::uint64_t NowMs() const { return now_; }

private:
    struct Timer {
        unsigned interval = 0;
        std::uint64_t due = 0;
        std::uint64_t started = 0;  // order of starting, for ticks due at the same moment
    };
    std::map<int, Timer> timers_;
    std::uint64_t now_ = 0;
    std::uint64_t starts_ = 0;
};

}  // namespace kestro
