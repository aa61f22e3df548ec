#pragma once
// The HTTP server with the connection handling a public server needs, around the library's request
// parsing: each connection is read through a BoundedStream (bounded size and time per request, the
// first request's time counted from the connection's accept, however long it waited for a worker), a
// client address may hold so many connections at once, so many accepted connections may wait for a
// worker, and a connection kept open between requests is closed after a short idle time, or at once
// when other connections wait for a worker. With a TLS context, each connection first completes its
// TLS handshake within the first request's time, and the requests are read from its records; plain
// HTTP sent there gets a plain refusal.
#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include "bounded_stream.h"
#include "worker_pool.h"

namespace kestro::lookup {

struct ConnectionLimits {
    StreamLimits stream;
    int connectionsPerAddress = 8;
    std::chrono::milliseconds keepAlive{5000};
    std::size_t threads = 16;
    std::size_t waiting = 64;  // accepted connections that may wait for a worker; more are refused
};

class GuardedServer : public httplib::Server {
public:
    // refusal: the body of a reply that refuses a connection or a request before it reaches a page,
    // given the HTTP status and the reason. tls: the TLS context of an HTTPS server (it must outlive
    // the server), or null for plain HTTP.
    GuardedServer(const ConnectionLimits& limits,
                  std::function<std::string(int status, const std::string& reason)> refusal, SSL_CTX* tls = nullptr);

private:
    bool process_and_close_socket(int sock) override;
    void Serve(int sock);
    // Writes a whole refusal as the reply, if the socket takes it at once.
    void Refuse(int sock, int status, const std::string& reason);
    std::string RefusalReply(int status, const std::string& reason) const;
    // Whether what the client sends first, by deadline, is a plain HTTP request rather than a TLS
    // handshake.
    static bool SendsPlainHttp(int sock, std::chrono::steady_clock::time_point deadline);
    bool TakeConnection(const std::string& key);
    void GiveBackConnection(const std::string& key);

    ConnectionLimits limits_;
    SSL_CTX* tls_;
    std::function<std::string(int, const std::string&)> refusal_;
    std::atomic<WorkerPool*> pool_{nullptr};
    std::mutex connectionsMutex_;
    std::unordered_map<std::string, int> connections_;
};

}  // namespace kestro::lookup
