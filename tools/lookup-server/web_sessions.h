#pragma once
// The logins of the account web pages: a random token (the session cookie's value) for an account,
// valid for a while after the login. Held in memory only: a restarted server asks for the password
// again.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kestro::lookup {

class WebSessions {
public:
    using Clock = std::chrono::steady_clock;
    explicit WebSessions(std::chrono::seconds lifetime = std::chrono::minutes(30), std::size_t most = 10000)
        : lifetime_(lifetime), most_(most) {}

    // A new session for the account; when most sessions are held, the expired ones go, and then the
    // one closest to expiry.
    std::string Open(std::int64_t coid, Clock::time_point now);
    // The account of a session that has not expired.
    std::optional<std::int64_t> Account(const std::string& token, Clock::time_point now);
    void Close(const std::string& token);
    std::chrono::seconds Lifetime() const { return lifetime_; }

private:
    struct Entry {
        std::int64_t coid;
        Clock::time_point expires;
    };
    std::chrono::seconds lifetime_;
    std::size_t most_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> sessions_;
};

}  // namespace kestro::lookup
