#pragma once
// The credit ledger's connections to the charge book and the database (see credit_ledger.h): writes
// the charges the charging searches hand it, and reads the accounts' granted credits again, on a thread
// of its own, whenever the database has changed. A write that fails is logged and its searches are
// refused, without their charges; the next charges are tried again.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "credit_ledger.h"
#include "sqlite_db.h"
#include "trouble_log.h"

namespace kestro::lookup {

class ChargeWriter {
public:
    // Opens the database and its book (throws DbError when it can't), starts the ledger with the
    // credits spent so far, and starts the thread.
    ChargeWriter(const std::string& databasePath, CreditLedger& ledger);
    ~ChargeWriter() { Stop(); }
    // Closes the ledger once the charges taken are written, and ends the thread. Later calls do nothing.
    void Stop();
    ChargeWriter(const ChargeWriter&) = delete;
    ChargeWriter& operator=(const ChargeWriter&) = delete;

private:
    bool Write(const CreditLedger::Charges& charges);
    void Loop();
    void ReadGranted();

    CreditLedger& ledger_;
    Connection writeDb_;  // the database with the book attached, for the charging searches' writes
    Connection readDb_;   // the same, for this thread's reads
    TroubleLog writeTrouble_{"writing the charges", "charged searches are refused meanwhile"};
    TroubleLog readTrouble_{"reading the accounts' credits", "changes to them are not seen meanwhile"};
    std::int64_t dataVersion_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kestro::lookup
