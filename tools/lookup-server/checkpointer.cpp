#include "checkpointer.h"

#include <chrono>

#include "background_thread.h"
#include "charge_book.h"
#include "fault_injection.h"
#include "schema.h"

namespace kestro::lookup {

namespace {

// A log this long (pages of 4 KB) is started over, waiting for the readers of the moment.
constexpr int kLongLog = 4000;

// What became of one checkpoint, from what sqlite3_wal_checkpoint_v2 gave.
enum class Outcome {
    Done,     // all of the log that no reader needs is in the file
    Busy,     // another connection was checkpointing, or (restarting the log) readers stayed: next time
    Failed,   // a database error: logged
};

Outcome ReadOutcome(int rc, int logFrames, int copied) {
    if (rc == SQLITE_BUSY) return Outcome::Busy;
    // A file not in write-ahead-log mode reports -1 frames: this server always puts it in that mode.
    if (rc != SQLITE_OK || logFrames < 0 || copied < 0) return Outcome::Failed;
    return Outcome::Done;
}

}  // namespace

Checkpointer::Checkpointer(const std::string& databasePath) : db_(databasePath, false) {
    ConfigureServingConnection(db_);
    AttachChargeBook(db_, databasePath);
    thread_ = StartWithoutSignals([this] { Loop(); });
}

void Checkpointer::Stop() {
    std::call_once(stopped_, [this] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    });
}

void Checkpointer::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    do {
        lock.unlock();
        Checkpoint("main", databaseTrouble_);
        Checkpoint("book", bookTrouble_);
        lock.lock();
    } while (!wake_.wait_for(lock, std::chrono::milliseconds(1000), [this] { return stopping_; }));
    lock.unlock();
    Checkpoint("main", databaseTrouble_);
    Checkpoint("book", bookTrouble_);
}

void Checkpointer::Checkpoint(const char* schema, TroubleLog& trouble) {
    int logFrames = -1, copied = -1;
    // PASSIVE: copies what no reader still needs and never blocks readers or the writer.
    int rc = InjectedFault("checkpoint")
                 ? SQLITE_IOERR
                 : sqlite3_wal_checkpoint_v2(db_.Handle(), schema, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    Outcome result = ReadOutcome(rc, logFrames, copied);
    // Under steady load some reader always holds the log, and it would never start over; once it is
    // long, wait for the readers of the moment (milliseconds) and start it over. Busy then (a reader
    // that stays longer than the connection's busy wait): the next second tries again.
    if (result == Outcome::Done && logFrames > kLongLog) {
        rc = sqlite3_wal_checkpoint_v2(db_.Handle(), schema, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
        result = ReadOutcome(rc, logFrames, copied);
    }
    if (result == Outcome::Failed)
        trouble.Failed(rc == SQLITE_OK ? std::string("no write-ahead log")
                                       : std::string(sqlite3_errstr(rc)) + " (SQLite code " + std::to_string(rc) + ")");
    else
        trouble.Worked();
}

}  // namespace kestro::lookup
