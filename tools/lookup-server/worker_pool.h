#pragma once
// The worker threads that serve the connections, telling when accepted connections wait with no
// worker free: a connection kept open between requests then gives its worker up (see GuardedServer).
// The connections waiting are bounded: beyond the bound a connection is handed over at once, on the
// thread that accepted it, to be refused.
#include <httplib.h>

#include <atomic>
#include <chrono>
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
    using Clock = std::chrono::steady_clock;

    // maxWaiting: the most jobs (accepted connections) that wait for a worker.
    WorkerPool(std::size_t threads, std::size_t maxWaiting);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Called by the HTTP library on its accepting thread, with each connection just accepted.
    void enqueue(std::function<void()> job) override;
    // Runs the jobs queued and ends the threads.
    void shutdown() override;

    // Whether accepted connections wait with no worker free to take them.
    bool Starved() const { return waiting_.load(std::memory_order_relaxed) > idle_.load(std::memory_order_relaxed); }

    // For the job running on the calling thread: when it was queued (its connection accepted), and
    // whether it runs only to be refused, as too many connections wait already.
    static Clock::time_point QueuedAt();
    static bool Refusing();

private:
    struct Job {
        Clock::time_point queued;
        std::function<void()> run;
    };
    void Work();

    std::size_t maxWaiting_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::atomic<std::size_t> waiting_{0};
    std::atomic<std::size_t> idle_{0};  // workers waiting for a job
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kestro::lookup
