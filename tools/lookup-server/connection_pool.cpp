/*
 * Acquire reuses the idle connection returned last, or opens and configures a new one; a Lease's
 * destructor gives it back through Return.
 */
#include "connection_pool.h"

#include "schema.h"

namespace kestro::lookup {

ConnectionPool::Lease ConnectionPool::Acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    // Opened outside the lock, so other threads do not wait on it.
    auto c = std::make_unique<Connection>(path_, false);
    ConfigureServingConnection(*c);
    return Lease(*this, std::move(c));
}

void ConnectionPool::Return(std::unique_ptr<Connection> c) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(c));
}

}  // namespace kestro::lookup
