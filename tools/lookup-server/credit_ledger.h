#pragma once
// The credits of the accounts in use, kept in memory and written to the database in batches. A
// search that lists addresses takes its credit here at once (so two searches at the same moment can
// never spend the same credit); the database learns of the spent credits at the next flush, once a
// second, in one transaction. Writing every charge on its own would put a page write into every
// search (and every write makes the serving connections read their pages afresh). The price: a
// process killed outright forgets the charges of its last second (the database stays whole and opens).
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "sqlite_db.h"

namespace kestro::lookup {

class CreditLedger {
public:
    // The account's credits as they stand now. storedCredits is the database's value, which counts
    // only the first time the account is seen.
    std::int64_t Credits(std::int64_t coid, std::int64_t storedCredits);
    // Takes one credit when one is left: true, and credits holds what is left. False when none is.
    bool Charge(std::int64_t coid, std::int64_t storedCredits, std::int64_t& credits);
    // Writes the charges not yet written. Charges stay pending when the write fails.
    void Flush(Connection& db);

private:
    struct Entry {
        std::int64_t credits = 0;  // what the account has now
        std::int64_t pending = 0;  // charges the database does not know of yet
    };
    Entry& EntryFor(std::int64_t coid, std::int64_t storedCredits);

    std::mutex mutex_;
    std::unordered_map<std::int64_t, Entry> accounts_;
};

}  // namespace kestro::lookup
