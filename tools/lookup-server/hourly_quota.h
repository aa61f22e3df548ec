#pragma once
// A number of things (new accounts) a key (a client address) may have per hour: counted in windows
// of an hour from the key's first use; keys whose window has passed are dropped when the table fills.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kestro::lookup {

class HourlyQuota {
public:
    using Clock = std::chrono::steady_clock;

    explicit HourlyQuota(int perHour, std::size_t maxKeys = 100000) : perHour_(perHour), maxKeys_(maxKeys) {}

    // Takes one from the key's quota; false (nothing taken) when it is used up.
    bool Take(const std::string& key, Clock::time_point now);

private:
    struct Window {
        Clock::time_point start;
        int used = 0;
    };
    const int perHour_;
    const std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace kestro::lookup
