#include "guarded_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "client_address.h"

namespace kestro::lookup {

namespace {

const char* StatusText(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
    }
}

// Ends the sending side and reads (and drops) what the client still sends, for at most a second and
// 4 MB.
void DrainBriefly(int sock) {
    shutdown(sock, SHUT_WR);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    char sink[16384];
    for (size_t drained = 0; drained < 4 * 1024 * 1024;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{sock, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = recv(sock, sink, sizeof sink, 0);
        if (n <= 0) break;
        drained += static_cast<size_t>(n);
    }
}

// Ends a TLS session with its close notice (sent if the socket takes it at once), and frees it.
struct TlsSessionEnd {
    void operator()(SSL* ssl) const {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
};

}  // namespace

GuardedServer::GuardedServer(const ConnectionLimits& limits,
                             std::function<std::string(int status, const std::string& reason)> refusal, SSL_CTX* tls)
    : limits_(limits), tls_(tls), refusal_(std::move(refusal)) {
    new_task_queue = [this] {
        auto* pool = new WorkerPool(limits_.threads, limits_.waiting);
        pool_ = pool;
        return pool;
    };
    // Only the web pages' forms come with a body, and a small one.
    set_payload_max_length(limits_.stream.requestBytes);
}

bool GuardedServer::TakeConnection(const std::string& key) {
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    int& open = connections_[key];
    if (open >= limits_.connectionsPerAddress) return false;
    ++open;
    return true;
}

void GuardedServer::GiveBackConnection(const std::string& key) {
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    const auto it = connections_.find(key);
    if (it != connections_.end() && --it->second <= 0) connections_.erase(it);
}

bool GuardedServer::process_and_close_socket(int sock) {
    // Small replies go out at once; otherwise Nagle's algorithm holds each one until the client's
    // delayed acknowledgement, some 40 ms per request on a kept-alive connection.
    int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // A TLS client can't read a refusal before its handshake, for which the accepting thread can't
    // wait: it sees the connection closed.
    if (WorkerPool::Refusing()) {
        // On the accepting thread: no waiting here, the refusal is sent only if it fits at once.
        if (!tls_) Refuse(sock, 503, "The server is busy. Please try again in a moment.");
        close(sock);
        return false;
    }
    const std::string key = ClientKey(PeerAddress(sock));
    if (!TakeConnection(key)) {
        if (!tls_) Refuse(sock, 503, "Too many connections from your address. Please try again in a moment.");
        close(sock);
        return false;
    }
    Serve(sock);
    GiveBackConnection(key);
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return true;
}

void GuardedServer::Serve(int sock) {
    using Clock = std::chrono::steady_clock;
    const std::string address = PeerAddress(sock);
    // The first request's time runs from the accept: a connection that waited for a worker has had
    // that long already (slow senders queued behind each other would otherwise get the whole time
    // again each, when a worker takes them). A later request may take the keep-alive time to begin.
    const auto accepted = WorkerPool::QueuedAt();
    auto idleSince = accepted;
    bool served = false;
    // Waits for the next request's first byte (over TLS, the handshake's), in short steps that see a
    // stop of the server and connections waiting for a worker. What has arrived already is looked for
    // first, so that a request sent whole while its connection waited for a worker is served.
    const auto nextRequestBegins = [&](const BoundedStream* stream) {
        for (int waitMs = 0; !(stream && stream->HasBuffered()); waitMs = 20) {
            pollfd p{sock, POLLIN, 0};
            if (poll(&p, 1, waitMs) > 0) return true;
            if (svr_sock_ == INVALID_SOCKET) return false;
            const auto idle = Clock::now() - idleSince;
            if (idle >= (served ? limits_.keepAlive : limits_.stream.requestTime)) return false;
            WorkerPool* pool = pool_;
            if (pool && pool->Starved() && (served || idle >= std::chrono::seconds(1))) return false;
        }
        return true;
    };
    std::unique_ptr<SSL, TlsSessionEnd> session;
    if (tls_) {
        if (!nextRequestBegins(nullptr)) return;
        // The handshake belongs to the first request's time.
        const auto deadline = accepted + limits_.stream.requestTime;
        if (SendsPlainHttp(sock, deadline)) {
            Refuse(sock, 400, "This address takes HTTPS only: use https:// for it.");
            DrainBriefly(sock);
            return;
        }
        // Under the same pause limit as a request's bytes, and the same cut as a connection that has
        // sent no request yet: a client that sends a byte or two of a handshake and stops must not
        // hold a worker for the whole first request's time while others wait for one.
        session.reset(AcceptTls(sock, tls_, deadline, limits_.stream.quietTime, [&] {
            WorkerPool* pool = pool_;
            return svr_sock_ == INVALID_SOCKET ||
                   (pool && pool->Starved() && Clock::now() - accepted >= std::chrono::seconds(1));
        }));
        if (!session) return;
    }
    BoundedStream stream(sock, limits_.stream, session.get());
    for (;;) {
        if (!nextRequestBegins(&stream)) return;
        stream.BeginRequest(served ? Clock::now() : accepted);
        bool closed = false;
        const bool ok = process_request(stream, svr_sock_ == INVALID_SOCKET, closed,
                                        [&](httplib::Request& req) { req.remote_addr = address; });
        if (stream.Overran()) {
            // Answered by the library (a header it could not read) or here; the rest of what the
            // client sends is dropped for a moment before the close, so that the reply is not lost
            // to a reset.
            if (!ok) {
                const std::string reason =
                    "The request is too long (more than " + std::to_string(limits_.stream.requestBytes) + " bytes).";
                if (session) {
                    const std::string reply = RefusalReply(431, reason);
                    stream.write(reply.data(), reply.size());
                } else {
                    Refuse(sock, 431, reason);
                }
            }
            DrainBriefly(sock);
            return;
        }
        if (!ok || stream.TimedOut()) return;
        if (closed) return;
        served = true;
        idleSince = Clock::now();
    }
}

std::string GuardedServer::RefusalReply(int status, const std::string& reason) const {
    const std::string body = refusal_(status, reason);
    return "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
           "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

bool GuardedServer::SendsPlainHttp(int sock, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{sock, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) return false;
    unsigned char first = 0;
    if (recv(sock, &first, 1, MSG_PEEK) != 1) return false;
    // A TLS connection opens with a handshake record (22); a request line with its method's letters.
    return first >= 'A' && first <= 'Z';
}

void GuardedServer::Refuse(int sock, int status, const std::string& reason) {
    const std::string reply = RefusalReply(status, reason);
    size_t sent = 0;
    while (sent < reply.size()) {
        const ssize_t n = send(sock, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace kestro::lookup
