/*
 * Links the credit ledger to the charge book and the database through two connections. The
 * constructor starts the ledger with Write as its way to store charges and with the spent credits
 * read from the book, then starts a thread. Every 250 ms that thread asks the ledger which
 * accounts to read and hands their granted credits back. Write uses writeDb_ only, and the thread
 * uses readDb_ only. Stop ends the thread before it closes the ledger.
 */
#include "charge_writer.h"

#include <chrono>

#include "background_thread.h"
#include "charge_book.h"
#include "schema.h"

namespace kestro::lookup {

namespace {

// How often the granted credits are looked at: a change made in the database counts within this.
constexpr auto kReadEvery = std::chrono::milliseconds(250);

void Open(Connection& db, const std::string& databasePath) {
    ConfigureServingConnection(db);
    // Both connections name the book as schema "book", as WriteCharges and the reads here do.
    AttachChargeBook(db, databasePath);
}

}  // namespace

ChargeWriter::ChargeWriter(const std::string& databasePath, CreditLedger& ledger)
    : ledger_(ledger), writeDb_(databasePath, false), readDb_(databasePath, false) {
    Open(writeDb_, databasePath);
    Open(readDb_, databasePath);
    ledger_.Start([this](const CreditLedger::Charges& charges) { return Write(charges); }, ReadSpentCredits(readDb_));
    // The ledger is started before the thread, so the thread's first AccountsToRead call finds it
    // started.
    thread_ = StartWithoutSignals([this] { Loop(); });
}

void ChargeWriter::Stop() {
    // After the first Stop the thread is no longer joinable, so later calls, including the
    // destructor's, return here.
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ledger_.Close();
}

bool ChargeWriter::Write(const CreditLedger::Charges& charges) {
    try {
        WriteCharges(writeDb_, charges);
        writeTrouble_.Worked();
        return true;
    } catch (const DbError& e) {
        writeTrouble_.Failed(e.what());
        // false tells the ledger the charges were not stored; the failure is logged through
        // writeTrouble_.
        return false;
    }
}

void ChargeWriter::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Reads once before the first wait and then after each kReadEvery; when stopping_ is set,
    // wait_for returns true and the loop ends without another read.
    do {
        lock.unlock();
        ReadGranted();
        lock.lock();
    } while (!wake_.wait_for(lock, kReadEvery, [this] { return stopping_; }));
}

void ChargeWriter::ReadGranted() {
    try {
        // The database's data_version changes with every write of another connection (the operator's,
        // the server's accounts); the charges go to the book.
        auto& version = readDb_.Prepare("PRAGMA main.data_version");
        version.Step();
        const std::int64_t now = version.Int(0);
        version.Reset();
        // dataVersion_ starts at -1, so the first pass always counts as a change.
        const std::vector<std::int64_t> coids = ledger_.AccountsToRead(now != dataVersion_);
        if (!coids.empty()) {
            CreditLedger::Charges granted;
            granted.reserve(coids.size());
            Transaction t(readDb_);
            auto& s = readDb_.Prepare("SELECT credits FROM main.accounts WHERE coid = ?1");
            for (const std::int64_t coid : coids) {
                s.Reset().Bind(1, coid);
                // An account missing from the database reads as 0 granted.
                granted.emplace_back(coid, s.Step() ? s.Int(0) : 0);
            }
            s.Reset();
            t.Commit();
            ledger_.Granted(granted);
        }
        // dataVersion_ is reached only after a successful read, so after a failed one the next
        // pass still counts as a change and reads again.
        dataVersion_ = now;
        readTrouble_.Worked();
    } catch (const DbError& e) {
        readTrouble_.Failed(e.what());
    }
}

}  // namespace kestro::lookup
