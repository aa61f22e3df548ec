/*
 * Runs the timers on a simulated millisecond clock. Start schedules a timer's first tick one
 * interval ahead, Advance hands out due ticks earliest first and reschedules each one, and Fire
 * hands out one tick without moving time.
 */
#include "platform/fake/fake_window_timers.h"

namespace kestro {

namespace {
// Windows raises shorter intervals to this.
constexpr unsigned kShortestIntervalMs = 10;
}  // namespace

void FakeWindowTimers::Start(int id, unsigned intervalMs) {
    const unsigned interval = intervalMs < kShortestIntervalMs ? kShortestIntervalMs : intervalMs;
    // Restarting an id replaces its schedule. Example: at now 100, Start(3, 5) raises 5 to 10 and
    // sets due to 110.
    timers_[id] = Timer{interval, now_ + interval, ++starts_};
}

std::optional<unsigned> FakeWindowTimers::Interval(int id) const {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return std::nullopt;
    return it->second.interval;
}

void FakeWindowTimers::Advance(unsigned ms, const TickHandler& handler) {
    const std::uint64_t until = now_ + ms;
    // Each pass rescans every timer, so a timer the handler starts or stops counts from the next
    // pass; a tick due exactly at until still fires.
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > until) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.started < next->second.started)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        now_ = next->second.due;
        next->second.due += next->second.interval;
        // Copied before the call, since the handler may stop the timer and erase its entry.
        const int id = next->first;
        if (handler) handler(id);
    }
    now_ = until;
}

bool FakeWindowTimers::Fire(int id, const TickHandler& handler) {
    if (!Running(id)) return false;
    if (handler) handler(id);
    return true;
}

}  // namespace kestro
