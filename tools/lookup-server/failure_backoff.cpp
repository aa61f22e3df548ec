#include "failure_backoff.h"

#include <algorithm>

namespace kestro::lookup {

namespace {

constexpr auto kForgetAfter = std::chrono::minutes(15);
constexpr auto kLongestBackoff = std::chrono::seconds(300);

}  // namespace

bool FailureBackoff::MayTry(const std::string& key, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(key);
    return it == entries_.end() || now >= it->second.closedUntil;
}

void FailureBackoff::Failed(const std::string& key, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= maxKeys_) Prune(now);
    Entry& e = entries_[key];
    if (e.failures > 0 && now - e.lastFailure > kForgetAfter) e = Entry{};
    ++e.failures;
    e.lastFailure = now;
    const int over = e.failures - allowed_ + 1;
    if (over > 0) {
        const auto backoff = std::min<Clock::duration>(std::chrono::seconds(1LL << std::min(over - 1, 16)), kLongestBackoff);
        e.closedUntil = now + backoff;
    }
}

void FailureBackoff::Succeeded(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(key);
}

void FailureBackoff::Prune(Clock::time_point now) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = now - it->second.lastFailure > kForgetAfter ? entries_.erase(it) : std::next(it);
    // Still full: so many keys failed within the quarter hour that the table is flooded; starting
    // afresh keeps the memory bounded (each key still meets its free failures and back-off anew).
    if (entries_.size() >= maxKeys_) entries_.clear();
}

}  // namespace kestro::lookup
