#pragma once
// The logins of the account web pages: a random token (the session cookie's value) for an account,
// valid for a while after the login. Held in memory only: a restarted server asks for the password
// again. One account holds so many sessions (a new login ends its own oldest one), one client
// address so many (a further login from it is refused), and the whole table so many (a further login
// is refused once no session has expired): logging in over and over never ends another user's
// session.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kestro::lookup {

struct WebSessionLimits {
    std::chrono::seconds lifetime = std::chrono::minutes(30);
    std::size_t perAccount = 10;
    std::size_t perAddress = 100;
    std::size_t most = 10000;
};

class WebSessions {
public:
    using Clock = std::chrono::steady_clock;
    explicit WebSessions(const WebSessionLimits& limits = {}) : limits_(limits) {}

    enum class Refused { None, Address, Full };
    // A new session of the account, logged in from the address (a client key); nullopt, with why,
    // when the address or the table holds as many live sessions as it may.
    std::optional<std::string> Open(std::int64_t coid, const std::string& address, Clock::time_point now,
                                    Refused* why = nullptr);
    // The account of a session that has not expired.
    std::optional<std::int64_t> Account(const std::string& token, Clock::time_point now);
    void Close(const std::string& token);
    // Ends every session of the account (its password has changed).
    void CloseAccount(std::int64_t coid);
    std::chrono::seconds Lifetime() const { return limits_.lifetime; }

private:
    struct Entry {
        std::int64_t coid;
        std::string address;
        Clock::time_point expires;
    };
    WebSessionLimits limits_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> sessions_;
};

}  // namespace kestro::lookup
