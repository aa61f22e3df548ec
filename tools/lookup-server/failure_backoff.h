#pragma once
// Failed attempts counted by a key (an account number, a client address) and the back-off they earn:
// the failure that reaches the allowed number, and each one after it, closes the key for a time that
// doubles from one second up to five minutes. A key is forgotten a quarter of an hour after its last failure, or at a success.
// Callers refuse a closed key at once instead of checking it, so a guesser gets a handful of tries
// and then a few per hour, and no worker thread ever sleeps.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kestro::lookup {

class FailureBackoff {
public:
    using Clock = std::chrono::steady_clock;

    // allowed: failures up to the first back-off. maxKeys: the most keys kept (see Prune).
    explicit FailureBackoff(int allowed, std::size_t maxKeys = 100000) : allowed_(allowed), maxKeys_(maxKeys) {}

    // False while the key is closed.
    bool MayTry(const std::string& key, Clock::time_point now);
    void Failed(const std::string& key, Clock::time_point now);
    void Succeeded(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point closedUntil;
    };
    void Prune(Clock::time_point now);

    const int allowed_;
    const std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace kestro::lookup
