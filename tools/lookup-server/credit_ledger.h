#pragma once
// The credits of the accounts in use, and the charges on their way to the charge book (see
// charge_book.h). A search that lists addresses takes its credit here at once (so two searches at the
// same moment can never spend the same credit), and its answer waits until the charge is written. The
// writes are grouped: the first search to charge while no write runs writes every charge taken until
// then in one transaction, on its own thread; those that charge meanwhile wait for it to end, and one
// of them then writes theirs. Under load a write carries the charges of many searches, and none waits
// longer than a write and a half. A process killed at any moment has written the charge of every
// search it answered.
// An account's credits are those granted less those spent. The spent ones are this server's own (only
// it writes the book); the granted ones come from the database, and the charge writer (charge_writer.h)
// reads them again whenever the database has changed, so an operator's change counts within a fraction
// of a second.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestro::lookup {

class CreditLedger {
public:
    using Charges = std::vector<std::pair<std::int64_t, std::int64_t>>;  // account, credits
    // Writes charges into the book: true when they are written, false when none of them is.
    using Writer = std::function<bool(const Charges&)>;

    // The writer and the credits spent so far (from the book); before the first request.
    void Start(Writer writer, std::unordered_map<std::int64_t, std::int64_t> spent);

    // The account's credits left (never below 0). storedCredits is the account's granted credits as
    // the request read them, which count until the charge writer has read them itself.
    std::int64_t Credits(std::int64_t coid, std::int64_t storedCredits);
    // Takes one credit when one is left and returns once the charge is written: true, and credits holds
    // what is left. False when none is left. Throws DbError when the charge could not be written (the
    // credit is given back) or the server is stopping.
    bool Charge(std::int64_t coid, std::int64_t storedCredits, std::int64_t& credits);

    // The accounts whose granted credits are to be read: all of them, or those not read since they came.
    std::vector<std::int64_t> AccountsToRead(bool all);
    // The granted credits the charge writer read (account, credits); an account gone has none.
    void Granted(const Charges& granted);

    // Refuses the charges to come, and waits for the write under way.
    void Close();

private:
    struct Entry {
        std::int64_t granted = 0;
        std::int64_t spent = 0;  // written, or taken and on its way
        bool read = false;       // granted as read by the charge writer (not as a request saw it)
    };
    struct Batch;
    Entry& EntryFor(std::int64_t coid, std::int64_t storedCredits);
    // Writes the charges waiting, with the lock released meanwhile.
    void WriteWaiting(std::unique_lock<std::mutex>& lock);

    Writer writer_;
    std::mutex mutex_;
    std::condition_variable written_;  // a write ended
    std::unordered_map<std::int64_t, Entry> accounts_;
    std::unordered_map<std::int64_t, std::int64_t> spentAtStart_;
    std::unordered_map<std::int64_t, std::int64_t> waiting_;  // charges taken, not yet being written
    std::shared_ptr<Batch> open_;                             // their batch
    bool writing_ = false;
    bool closed_ = false;
};

}  // namespace kestro::lookup
