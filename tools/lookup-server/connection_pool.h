#pragma once
// Connections to the one database file, one per request in flight: SQLite connections are not shared
// between threads, so each request borrows an idle connection (opening a new one when none is idle)
// and gives it back when done. Prepared statements stay with their connection.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sqlite_db.h"

namespace kestro::lookup {

class ConnectionPool {
public:
    explicit ConnectionPool(std::string path) : path_(std::move(path)) {}

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease() {
            if (c_) pool_.Return(std::move(c_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> c_;
    };

    Lease Acquire();

private:
    void Return(std::unique_ptr<Connection> c);

    std::string path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace kestro::lookup
