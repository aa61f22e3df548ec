#include "platform/httplib/httplib_client.h"

#include <httplib.h>

#include <chrono>

#include "platform/http_worker.h"

namespace kestro {

namespace {

HttpResult Fetch(const HttpGet& request, const std::atomic<bool>& abandoned) {
    HttpResult result;
    std::string origin, path;
    if (!SplitHttpUrl(request.url, origin, path)) {
        result.error = "not an http address: " + request.url;
        return result;
    }
    httplib::Client client(origin);
    if (!client.is_valid()) {
        result.error = "unsupported address: " + request.url;
        return result;
    }
    const auto timeout =
        std::chrono::duration<double>(request.timeoutSeconds > 0 ? request.timeoutSeconds : 30.0);
    const auto timeoutMicros = std::chrono::duration_cast<std::chrono::microseconds>(timeout);
    client.set_connection_timeout(timeoutMicros);
    client.set_read_timeout(timeoutMicros);
    client.set_write_timeout(timeoutMicros);
    client.set_keep_alive(false);
    client.set_follow_location(true);
    // The address is encoded already; it must reach the server byte for byte.
    client.set_url_encode(false);
    std::string proxyHost;
    int proxyPort = 0;
    if (ParseProxy(request.proxy, proxyHost, proxyPort)) client.set_proxy(proxyHost, proxyPort);

    const auto started = std::chrono::steady_clock::now();
    bool tooLarge = false;
    auto response = client.Get(path, [&](std::uint64_t received, std::uint64_t) {
        // Given up as soon as the body passes the limit, so that no more of it is kept.
        if (received > request.maxBytes) tooLarge = true;
        return !tooLarge && !abandoned.load();
    });
    if (tooLarge) {
        result.outcome = HttpOutcome::Failed;
        result.error = ReplyTooLargeError(request.maxBytes);
        return result;
    }
    if (response) {
        result.outcome = HttpOutcome::Complete;
        result.status = response->status;
        result.body = std::move(response->body);
        return result;
    }
    const auto error = response.error();
    result.error = httplib::to_string(error);
    if (error == httplib::Error::Canceled || abandoned) {
        result.outcome = HttpOutcome::Stopped;
    } else if (std::chrono::steady_clock::now() - started >= timeout * 0.95) {
        // httplib reports a read that ran out of time as a plain read error.
        result.outcome = HttpOutcome::TimedOut;
    } else {
        result.outcome = HttpOutcome::Failed;
    }
    return result;
}

}  // namespace

HttpResult HttplibClient::Get(const HttpGet& request, const std::function<bool()>& poll) {
    HttpGet copy = request;
    return RunHttpWorker([copy](const std::atomic<bool>& abandoned) { return Fetch(copy, abandoned); }, poll);
}

}  // namespace kestro
