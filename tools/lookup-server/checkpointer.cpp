#include "checkpointer.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>

namespace kestro::lookup {

Checkpointer::Checkpointer(std::string databasePath, std::function<void(Connection&)> writeBack)
    : writeBack_(std::move(writeBack)) {
    // The thread takes no signals. It starts before Serve blocks SIGINT and SIGTERM for its stopper
    // thread; with them open here, the kernel gave a SIGTERM to this thread and it ended the process
    // on the spot, without the last write-back. A new thread starts with its creator's mask.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    thread_ = std::thread([this, path = std::move(databasePath)] { Loop(path); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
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

void Checkpointer::Loop(const std::string& databasePath) {
    try {
        Connection db(databasePath, false);
        std::unique_lock<std::mutex> lock(mutex_);
        // Charges are written once a second: every write to the database makes each serving connection
        // drop its page cache on its next read, and searches then read the B-trees' inner pages again
        // (written five times a second, that was four page reads per search instead of two or three).
        // A server killed at any moment loses at most the last second's charges.
        while (!wake_.wait_for(lock, std::chrono::milliseconds(1000), [this] { return stopping_; })) {
            lock.unlock();
            writeBack_(db);
            Checkpoint(db);
            lock.lock();
        }
        lock.unlock();
        writeBack_(db);
        Checkpoint(db);
    } catch (const DbError&) {
        // Without this thread the charges stay in memory and the log only grows; requests go on.
    }
}

void Checkpointer::Checkpoint(Connection& db) {
    int logFrames = 0, copied = 0;
    // PASSIVE: copies what no reader still needs and never blocks readers or the writer.
    sqlite3_wal_checkpoint_v2(db.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    // Under steady load some reader always holds the log, and it would never start over; once it is
    // long, wait for the readers of the moment (milliseconds) and start it over.
    if (logFrames > 4000) sqlite3_wal_checkpoint_v2(db.Handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace kestro::lookup
