#include "hourly_quota.h"

namespace kestro::lookup {

bool HourlyQuota::Take(const std::string& key, Clock::time_point now) {
    constexpr auto kHour = std::chrono::hours(1);
    std::lock_guard<std::mutex> lock(mutex_);
    if (windows_.size() >= maxKeys_) {
        for (auto it = windows_.begin(); it != windows_.end();)
            it = now - it->second.start >= kHour ? windows_.erase(it) : std::next(it);
        // Every key within its hour: refuse keys not seen yet rather than grow without bound.
        if (windows_.size() >= maxKeys_ && windows_.find(key) == windows_.end()) return false;
    }
    auto [it, added] = windows_.try_emplace(key, Window{now, 0});
    Window& w = it->second;
    if (!added && now - w.start >= kHour) w = Window{now, 0};
    if (w.used >= perHour_) return false;
    ++w.used;
    return true;
}

}  // namespace kestro::lookup
