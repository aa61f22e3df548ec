#pragma once
// Moves the write-ahead logs of the database and of its charge book into their files now and then, on a
// thread of its own, so that no request waits for a checkpoint (and its flush to disk). A checkpoint
// that fails is logged and tried again the next second; the server goes on serving meanwhile (the
// logs only grow).
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "sqlite_db.h"
#include "trouble_log.h"

namespace kestro::lookup {

class Checkpointer {
public:
    // Opens the database and its book (throws DbError when it can't) and starts the thread, which
    // checkpoints once a second.
    explicit Checkpointer(const std::string& databasePath);
    ~Checkpointer() { Stop(); }
    // Runs a last checkpoint, then ends the thread. Once: later calls wait for the first one and do
    // nothing.
    void Stop();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

private:
    void Loop();
    void Checkpoint(const char* schema, TroubleLog& trouble);

    Connection db_;
    TroubleLog databaseTrouble_{"the checkpoint of the database", "its write-ahead log grows meanwhile"};
    TroubleLog bookTrouble_{"the checkpoint of the charge book", "its write-ahead log grows meanwhile"};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
    std::once_flag stopped_;
};

}  // namespace kestro::lookup
