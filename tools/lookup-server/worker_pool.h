#pragma once
// The worker threads that serve the connections, telling when accepted connections wait with no
// worker free: a connection kept open between requests then gives its worker up (see GuardedServer).
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestro::lookup {

class WorkerPool : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(std::function<void()> job) override;
    // Runs the jobs queued and ends the threads.
    void shutdown() override;

    // Whether accepted connections wait with no worker free to take them.
    bool Starved() const { return waiting_.load(std::memory_order_relaxed) > idle_.load(std::memory_order_relaxed); }

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<std::size_t> waiting_{0};
    std::atomic<std::size_t> idle_{0};  // workers waiting for a job
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kestro::lookup
