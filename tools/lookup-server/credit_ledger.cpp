#include "credit_ledger.h"

#include <vector>

namespace kestro::lookup {

CreditLedger::Entry& CreditLedger::EntryFor(std::int64_t coid, std::int64_t storedCredits) {
    auto it = accounts_.find(coid);
    if (it == accounts_.end()) it = accounts_.emplace(coid, Entry{storedCredits, 0}).first;
    return it->second;
}

std::int64_t CreditLedger::Credits(std::int64_t coid, std::int64_t storedCredits) {
    std::lock_guard<std::mutex> lock(mutex_);
    return EntryFor(coid, storedCredits).credits;
}

bool CreditLedger::Charge(std::int64_t coid, std::int64_t storedCredits, std::int64_t& credits) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& e = EntryFor(coid, storedCredits);
    if (e.credits < 1) {
        credits = e.credits;
        return false;
    }
    --e.credits;
    ++e.pending;
    credits = e.credits;
    return true;
}

void CreditLedger::Flush(Connection& db) {
    std::vector<std::pair<std::int64_t, std::int64_t>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [coid, e] : accounts_) {
            if (e.pending == 0) continue;
            batch.emplace_back(coid, e.pending);
            e.pending = 0;
        }
    }
    if (batch.empty()) return;
    try {
        Transaction t(db, true);
        for (const auto& [coid, spent] : batch)
            db.Prepare("UPDATE accounts SET credits = max(0, credits - ?2) WHERE coid = ?1").Bind(1, coid).Bind(2, spent).Run();
        t.Commit();
    } catch (const DbError&) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [coid, spent] : batch) accounts_[coid].pending += spent;
    }
}

}  // namespace kestro::lookup
