#include "web_sessions.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace kestro::lookup {

std::string WebSessions::Open(std::int64_t coid, Clock::time_point now) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    if (sessions_.size() >= most_) {
        for (auto it = sessions_.begin(); it != sessions_.end();) it = it->second.expires <= now ? sessions_.erase(it) : ++it;
        if (sessions_.size() >= most_)
            sessions_.erase(std::min_element(sessions_.begin(), sessions_.end(), [](const auto& a, const auto& b) {
                return a.second.expires < b.second.expires;
            }));
    }
    sessions_[hex] = Entry{coid, now + lifetime_};
    return hex;
}

std::optional<std::int64_t> WebSessions::Account(const std::string& token, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = sessions_.find(token);
    if (it == sessions_.end()) return std::nullopt;
    if (it->second.expires <= now) {
        sessions_.erase(it);
        return std::nullopt;
    }
    return it->second.coid;
}

void WebSessions::Close(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.erase(token);
}

}  // namespace kestro::lookup
