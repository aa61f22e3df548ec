/*
 * Keeps each account's granted and spent counts under one mutex and writes charges in batches.
 * Charge takes a credit into waiting_, then loops: while another thread writes, it waits on
 * written_; otherwise it becomes the writer through WriteWaiting, which takes the waiting charges
 * and their batch and calls writer_ with the lock released. The charge writer refreshes granted
 * counts through AccountsToRead and Granted. Start must run first so that writer_ is set.
 */
#include "credit_ledger.h"

#include <algorithm>

#include "sqlite_db.h"

namespace kestro::lookup {

struct CreditLedger::Batch {
    bool done = false;
    bool written = false;
};

void CreditLedger::Start(Writer writer, std::unordered_map<std::int64_t, std::int64_t> spent) {
    std::lock_guard<std::mutex> lock(mutex_);
    writer_ = std::move(writer);
    spentAtStart_ = std::move(spent);
}

CreditLedger::Entry& CreditLedger::EntryFor(std::int64_t coid, std::int64_t storedCredits) {
    auto it = accounts_.find(coid);
    if (it == accounts_.end()) {
        const auto spent = spentAtStart_.find(coid);
        // A new entry starts from the request's stored grant and the spent count read at start:
        // stored 10 and spent 3 leave 7.
        it = accounts_.emplace(coid, Entry{storedCredits, spent == spentAtStart_.end() ? 0 : spent->second, false}).first;
    }
    return it->second;
}

std::int64_t CreditLedger::Credits(std::int64_t coid, std::int64_t storedCredits) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry& e = EntryFor(coid, storedCredits);
    // Clamped at 0 because a lowered grant can fall below what was already spent.
    return std::max<std::int64_t>(0, e.granted - e.spent);
}

bool CreditLedger::Charge(std::int64_t coid, std::int64_t storedCredits, std::int64_t& credits) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (closed_) throw DbError("the server is stopping");
    Entry& e = EntryFor(coid, storedCredits);
    if (e.granted - e.spent < 1) {
        credits = 0;
        return false;
    }
    ++e.spent;
    ++waiting_[coid];
    credits = e.granted - e.spent;
    if (!open_) open_ = std::make_shared<Batch>();
    const std::shared_ptr<Batch> batch = open_;
    // Loops because a wakeup can come from the end of another batch's write; once no write runs,
    // this thread writes, and open_ then still holds its own charge.
    while (!batch->done) {
        if (writing_)
            written_.wait(lock);
        else
            WriteWaiting(lock);
    }
    if (!batch->written) throw DbError("the charge could not be written");
    return true;
}

void CreditLedger::WriteWaiting(std::unique_lock<std::mutex>& lock) {
    const Charges charges(waiting_.begin(), waiting_.end());
    waiting_.clear();
    const std::shared_ptr<Batch> batch = std::move(open_);
    open_.reset();
    writing_ = true;
    lock.unlock();
    const bool written = writer_(charges);
    lock.lock();
    writing_ = false;
    if (!written)
        for (const auto& [coid, n] : charges) accounts_[coid].spent -= n;
    batch->done = true;
    batch->written = written;
    written_.notify_all();
}

std::vector<std::int64_t> CreditLedger::AccountsToRead(bool all) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::int64_t> coids;
    for (const auto& [coid, e] : accounts_)
        if (all || !e.read) coids.push_back(coid);
    return coids;
}

void CreditLedger::Granted(const Charges& granted) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [coid, credits] : granted) {
        auto it = accounts_.find(coid);
        // An account with no entry in accounts_ is skipped.
        if (it == accounts_.end()) continue;
        it->second.granted = credits;
        it->second.read = true;
    }
}

void CreditLedger::Close() {
    std::unique_lock<std::mutex> lock(mutex_);
    closed_ = true;
    written_.wait(lock, [this] { return !writing_; });
    // Charges waiting now have a search waiting for them that writes them when it wakes; the last
    // ones are written here instead, and those searches answered.
    if (!waiting_.empty()) WriteWaiting(lock);
}

}  // namespace kestro::lookup
