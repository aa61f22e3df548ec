/*
 * Runs accepted connections on a fixed set of worker threads, as the HTTP library's task queue.
 * enqueue stamps each job with its acceptance time and queues it while fewer than maxWaiting wait;
 * past that it runs the job at once on the caller's thread, flagged as refused. Workers block on
 * wake_, take jobs in arrival order and publish each one's queue time through thread-locals.
 * waiting_ and idle_ are kept beside the queue for Starved. shutdown sets ending_, wakes every
 * worker and joins them.
 */
#include "worker_pool.h"

namespace kestro::lookup {

namespace {

// The job running on this thread.
thread_local WorkerPool::Clock::time_point runningQueuedAt;
// Set only by enqueue's inline path, so it stays false on worker threads.
thread_local bool runningRefused = false;

}  // namespace

WorkerPool::WorkerPool(std::size_t threads, std::size_t maxWaiting) : maxWaiting_(maxWaiting) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() { shutdown(); }

WorkerPool::Clock::time_point WorkerPool::QueuedAt() { return runningQueuedAt; }

bool WorkerPool::Refusing() { return runningRefused; }

void WorkerPool::enqueue(std::function<void()> job) {
    const auto now = Clock::now();
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With maxWaiting 0, every job runs inline and is refused.
        if (jobs_.size() < maxWaiting_) {
            jobs_.push_back({now, std::move(job)});
            waiting_.store(jobs_.size(), std::memory_order_relaxed);
            queued = true;
        }
    }
    if (queued) {
        wake_.notify_one();
        return;
    }
    // Too many wait: the job runs here and now, told to refuse (which takes no waiting).
    runningQueuedAt = now;
    runningRefused = true;
    job();
    // Cleared so a later caller on this thread does not see the refusal.
    runningRefused = false;
}

void WorkerPool::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void WorkerPool::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Counted before the wait, so Starved compares queued jobs with workers blocked here.
            idle_.fetch_add(1, std::memory_order_relaxed);
            wake_.wait(lock, [&] { return ending_ || !jobs_.empty(); });
            idle_.fetch_sub(1, std::memory_order_relaxed);
            // An empty queue gets past the wait only once ending_ is set, so workers drain queued
            // jobs before exiting.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            waiting_.store(jobs_.size(), std::memory_order_relaxed);
        }
        runningQueuedAt = job.queued;
        job.run();
    }
}

}  // namespace kestro::lookup
