#include "web_sessions.h"

#include <sodium.h>

#include <stdexcept>

namespace kestro::lookup {

std::optional<std::string> WebSessions::Open(std::int64_t coid, const std::string& address, Clock::time_point now,
                                             Refused* why) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    // One pass: expired sessions go, the account's and the address's live ones are counted, and the
    // account's oldest is found.
    std::size_t ofAccount = 0, ofAddress = 0;
    auto oldestOfAccount = sessions_.end();
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (it->second.expires <= now) {
            it = sessions_.erase(it);
            continue;
        }
        if (it->second.coid == coid) {
            ++ofAccount;
            if (oldestOfAccount == sessions_.end() || it->second.expires < oldestOfAccount->second.expires)
                oldestOfAccount = it;
        }
        if (it->second.address == address) ++ofAddress;
        ++it;
    }
    // The account's own oldest session makes room for its new one (it may well be the user's own,
    // forgotten in another browser); no other account's session is ever ended for it.
    const bool replaces = ofAccount >= limits_.perAccount && oldestOfAccount != sessions_.end();
    if (replaces && oldestOfAccount->second.address == address) --ofAddress;
    const std::size_t held = sessions_.size() - (replaces ? 1 : 0);
    const Refused refused = ofAddress >= limits_.perAddress ? Refused::Address
                            : held >= limits_.most          ? Refused::Full
                                                            : Refused::None;
    if (why) *why = refused;
    if (refused != Refused::None) return std::nullopt;
    if (replaces) sessions_.erase(oldestOfAccount);
    sessions_[hex] = Entry{coid, address, now + limits_.lifetime};
    return std::string(hex);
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

void WebSessions::CloseAccount(std::int64_t coid) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = sessions_.begin(); it != sessions_.end();) it = it->second.coid == coid ? sessions_.erase(it) : std::next(it);
}

}  // namespace kestro::lookup
