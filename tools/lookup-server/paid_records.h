#pragma once
// The records an account may fetch: those of the addresses a search or advanced search listed for it
// and charged it for, for a day. A record request for any other address, or from another account, is
// answered as for an unknown record, so that the credit a search costs can't be side-stepped by asking
// for records by number.
//
// Kept in memory only: a restarted server forgets the listings (the client fetches a record moments
// after the search that listed it). Bounded: a listing is kept as runs of consecutive ids (a postcode's
// addresses are one run), each run costing one unit and each listing a few more; an account keeps at
// most perAccount units and all accounts together at most total units, the oldest listings going
// first.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestro::lookup {

struct PaidRecordLimits {
    std::chrono::seconds keep{24 * 60 * 60};
    // A unit is 16 bytes: 1 MB per account (some 25 listings of the most rows, thousands of postcodes)
    // and 32 MB for all.
    std::size_t perAccount = std::size_t{1} << 16;
    std::size_t total = std::size_t{1} << 21;
};

class PaidRecords {
public:
    using Clock = std::chrono::steady_clock;

    explicit PaidRecords(const PaidRecordLimits& limits = {}) : limits_(limits) {}
    PaidRecords(const PaidRecords&) = delete;
    PaidRecords& operator=(const PaidRecords&) = delete;

    // The number an address id is kept under ("123" for UK, "US123" for US addresses); none for an id
    // that names no address record (a thoroughfare line, anything malformed).
    static std::optional<std::uint64_t> Key(std::string_view id);

    // Remembers the ids of a listing the account was charged for (ids that are no record's are left
    // out).
    void Remember(std::int64_t coid, const std::vector<std::string_view>& ids, Clock::time_point now);
    // Whether the account was charged for a listing of the id within the keep time.
    bool MayFetch(std::int64_t coid, std::string_view id, Clock::time_point now);

private:
    struct Run {
        std::uint64_t first = 0, count = 0;
    };
    struct Listing {
        std::uint64_t serial = 0;
        Clock::time_point at;
        std::vector<Run> runs;  // in the order of first
    };
    struct Account {
        std::deque<Listing> listings;  // oldest first
        std::size_t units = 0;
    };
    using Accounts = std::unordered_map<std::int64_t, Account>;

    static std::size_t Units(const Listing& listing);
    // Drops the account's oldest listing (the account's entry stays, for the caller to remove).
    void DropOldest(Account& account);
    void DropExpired(Account& account, Clock::time_point now);
    // Drops the oldest listings of all accounts while there are more units than allowed or the oldest
    // has expired, and the entries of dropped listings from the order.
    void Trim(Clock::time_point now);
    bool Live(const std::pair<std::int64_t, std::uint64_t>& entry) const;

    PaidRecordLimits limits_;
    std::mutex mutex_;
    Accounts accounts_;
    std::size_t units_ = 0;
    std::size_t listings_ = 0;
    // Every listing in the order it was made, oldest first, as account and serial; entries of listings
    // dropped by their account's bound or its expiry stay until they come first or the order is tidied.
    std::deque<std::pair<std::int64_t, std::uint64_t>> order_;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace kestro::lookup
