#include "paid_records.h"

#include <algorithm>

namespace kestro::lookup {

namespace {

// What a listing costs beyond its runs (its own bookkeeping and its entry in the order), in units.
constexpr std::size_t kListingUnits = 4;

// US addresses are numbered apart from UK ones; their keys carry the top bit.
constexpr std::uint64_t kUsBit = std::uint64_t{1} << 63;

}  // namespace

std::optional<std::uint64_t> PaidRecords::Key(std::string_view id) {
    // The forms FindAddress reads: a decimal, or "US" and a decimal.
    const bool us = id.size() > 2 && id.substr(0, 2) == "US";
    const std::string_view digits = us ? id.substr(2) : id;
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return us ? n | kUsBit : n;
}

std::size_t PaidRecords::Units(const Listing& listing) { return listing.runs.size() + kListingUnits; }

void PaidRecords::Remember(std::int64_t coid, const std::vector<std::string_view>& ids, Clock::time_point now) {
    std::vector<std::uint64_t> keys;
    keys.reserve(ids.size());
    for (const auto id : ids)
        if (const auto key = Key(id)) keys.push_back(*key);
    if (keys.empty()) return;
    std::sort(keys.begin(), keys.end());
    Listing listing;
    listing.at = now;
    for (size_t i = 0; i < keys.size();) {
        size_t j = i + 1;
        while (j < keys.size() && keys[j] <= keys[j - 1] + 1) ++j;  // duplicates and neighbours
        listing.runs.push_back({keys[i], keys[j - 1] - keys[i] + 1});
        i = j;
    }
    const std::size_t units = Units(listing);

    std::lock_guard<std::mutex> lock(mutex_);
    listing.serial = nextSerial_++;
    order_.emplace_back(coid, listing.serial);
    Account& account = accounts_[coid];
    DropExpired(account, now);
    account.listings.push_back(std::move(listing));
    account.units += units;
    units_ += units;
    ++listings_;
    while (account.units > limits_.perAccount && account.listings.size() > 1) DropOldest(account);
    Trim(now);
}

bool PaidRecords::MayFetch(std::int64_t coid, std::string_view id, Clock::time_point now) {
    const auto key = Key(id);
    if (!key) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = accounts_.find(coid);
    if (it == accounts_.end()) return false;
    Account& account = it->second;
    DropExpired(account, now);
    if (account.listings.empty()) {
        accounts_.erase(it);
        return false;
    }
    // Newest first: the record asked for is most often one of the last search.
    for (auto listing = account.listings.rbegin(); listing != account.listings.rend(); ++listing) {
        const auto& runs = listing->runs;
        auto after = std::upper_bound(runs.begin(), runs.end(), *key,
                                      [](std::uint64_t k, const Run& run) { return k < run.first; });
        if (after == runs.begin()) continue;
        const Run& run = *(after - 1);
        if (*key - run.first < run.count) return true;
    }
    return false;
}

void PaidRecords::DropOldest(Account& account) {
    const std::size_t units = Units(account.listings.front());
    account.units -= units;
    units_ -= units;
    --listings_;
    account.listings.pop_front();
}

void PaidRecords::DropExpired(Account& account, Clock::time_point now) {
    while (!account.listings.empty() && now - account.listings.front().at >= limits_.keep) DropOldest(account);
}

bool PaidRecords::Live(const std::pair<std::int64_t, std::uint64_t>& entry) const {
    const auto it = accounts_.find(entry.first);
    // An account's listings are dropped oldest first, so its live ones are those from its first on.
    return it != accounts_.end() && !it->second.listings.empty() && entry.second >= it->second.listings.front().serial;
}

void PaidRecords::Trim(Clock::time_point now) {
    while (!order_.empty()) {
        const auto [coid, serial] = order_.front();
        const auto it = accounts_.find(coid);
        const bool live = it != accounts_.end() && !it->second.listings.empty() &&
                          it->second.listings.front().serial == serial;
        if (live) {
            if (units_ <= limits_.total && now - it->second.listings.front().at < limits_.keep) break;
            DropOldest(it->second);
        }
        order_.pop_front();
        if (it != accounts_.end() && it->second.listings.empty()) accounts_.erase(it);
    }
    // Entries of listings their account dropped wait behind older live ones; tidied up when they
    // outnumber the live ones, so that the order stays within a small multiple of the listings.
    if (order_.size() > 2 * listings_ + 64)
        order_.erase(std::remove_if(order_.begin(), order_.end(), [this](const auto& entry) { return !Live(entry); }),
                     order_.end());
}

}  // namespace kestro::lookup
