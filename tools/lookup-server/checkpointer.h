#pragma once
// Moves the write-ahead log into the database file now and then, on a thread of its own, so that no
// request waits for a checkpoint (and its flush to disk). Before each checkpoint it runs the writes
// the service keeps back (the credit ledger's charges); once more when it stops.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "sqlite_db.h"

namespace kestro::lookup {

class Checkpointer {
public:
    // Starts the thread, with a connection of its own to the database file. writeBack runs on that
    // thread with that connection, once a second.
    Checkpointer(std::string databasePath, std::function<void(Connection&)> writeBack);
    ~Checkpointer() { Stop(); }
    // Runs the last write-back and checkpoint, then ends the thread. Once: later calls wait for the
    // first one and do nothing.
    void Stop();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

private:
    void Loop(const std::string& databasePath);
    static void Checkpoint(Connection& db);

    std::function<void(Connection&)> writeBack_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
    std::once_flag stopped_;
};

}  // namespace kestro::lookup
