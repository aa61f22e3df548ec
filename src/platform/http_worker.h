#pragma once
// The waiting half shared by the HTTP clients: the blocking transfer runs on a worker thread while
// the calling thread polls every few milliseconds. An abandoned transfer is left to its worker, which
// notices the flag between reads (or ends by its own time-out) and then cleans up alone; so giving up
// never waits for the network.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/http_client.h"

namespace kestro {

struct HttpWorkerShared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    HttpResult result;
    std::atomic<bool> abandoned{false};
};

// Runs fetch on a worker thread. fetch must own everything it uses (capture by value): after an
// abandon it may outlive the caller. It should return soon once `abandoned` becomes true.
inline HttpResult RunHttpWorker(std::function<HttpResult(const std::atomic<bool>& abandoned)> fetch,
                                const std::function<bool()>& poll) {
    auto shared = std::make_shared<HttpWorkerShared>();
    std::thread worker([shared, work = std::move(fetch)] {
        HttpResult result;
        try {
            result = work(shared->abandoned);
        } catch (const std::exception& e) {
            result.outcome = HttpOutcome::Failed;
            result.error = e.what();
        } catch (...) {
            result.outcome = HttpOutcome::Failed;
            result.error = "unknown error";
        }
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->result = std::move(result);
        shared->done = true;
        shared->finished.notify_all();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            if (shared->finished.wait_for(lock, std::chrono::milliseconds(10),
                                          [&] { return shared->done; })) {
                HttpResult result = std::move(shared->result);
                lock.unlock();
                worker.join();
                return result;
            }
        }
        if (poll && !poll()) {
            shared->abandoned = true;
            worker.detach();
            HttpResult stopped;
            stopped.outcome = HttpOutcome::Stopped;
            stopped.error = "abandoned";
            return stopped;
        }
    }
}

// Splits "scheme://host[:port]/path?query" into the part before the path and the path with its
// query ("/" when there is none). False when the address has no scheme or no host.
inline bool SplitHttpUrl(const std::string& url, std::string& origin, std::string& pathAndQuery) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return false;
    const auto hostStart = schemeEnd + 3;
    auto pathStart = url.find_first_of("/?", hostStart);
    if (pathStart == std::string::npos) pathStart = url.size();
    if (pathStart == hostStart) return false;
    origin = url.substr(0, pathStart);
    pathAndQuery = url.substr(pathStart);
    if (pathAndQuery.empty()) pathAndQuery = "/";
    if (pathAndQuery[0] == '?') pathAndQuery.insert(0, "/");
    return true;
}

// The first proxy of a proxy text as host and port: blanks around it, a leading "http=" or
// "http://", and anything after a blank or ";" are ignored; no port means 80. False when empty.
inline bool ParseProxy(const std::string& proxy, std::string& host, int& port) {
    std::string text = proxy;
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    text = text.substr(first);
    const auto end = text.find_first_of(" \t;");
    if (end != std::string::npos) text.resize(end);
    if (text.compare(0, 5, "http=") == 0) text = text.substr(5);
    if (text.compare(0, 7, "http://") == 0) text = text.substr(7);
    while (!text.empty() && text.back() == '/') text.pop_back();
    if (text.empty()) return false;
    port = 80;
    const auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        text.resize(colon);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        port = std::stoi(digits);
    }
    host = text;
    return !host.empty() && port > 0 && port < 65536;
}

}  // namespace kestro
