#pragma once
// One client connection as the HTTP library reads and writes it, with bounds a client can't stretch:
// a request may hold so many bytes before its end (request line, headers and body together) and must
// have arrived within so many seconds of its start, however slowly it trickles in; a reply must be
// taken by the client within a bounded time too. Over TLS the same bounds hold for the records, the
// socket then being non-blocking.
#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace kestro::lookup {

struct StreamLimits {
    std::size_t requestBytes = 32 * 1024;
    std::chrono::milliseconds requestTime{10000};
    std::chrono::milliseconds replyTime{30000};
    std::chrono::milliseconds quietTime{5000};  // the longest pause within a request or a reply
};

class BoundedStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    // tls: the connection's TLS session once its handshake is done (see AcceptTls), or null for plain
    // HTTP.
    BoundedStream(int sock, const StreamLimits& limits, SSL* tls = nullptr);

    // Starts the byte count and the clocks of the next request, which began at start (its first byte,
    // or its connection's accept). Once its time is up, only what has arrived by then is read.
    void BeginRequest(Clock::time_point start = Clock::now());
    // Bytes of the next request already read from the socket (over TLS: or held by the session).
    bool HasBuffered() const { return begin_ < end_ || (tls_ && SSL_has_pending(tls_) == 1); }
    // Why the last read failed: the request went past its size or its time.
    bool Overran() const { return overran_; }
    bool TimedOut() const { return timedOut_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return sock_; }

private:
    // Milliseconds left before the deadline, at most the quiet time; 0 or less when it has passed.
    int WaitMs(Clock::time_point deadline) const;
    // One receive or send on the connection: the bytes moved, 0 at the connection's end, -1 on an
    // error, or kWouldBlock with want_ set to what to wait for (POLLIN or POLLOUT).
    static constexpr ssize_t kWouldBlock = -2;
    ssize_t Receive(char* ptr, size_t size);
    ssize_t Send(const char* ptr, size_t size);

    int sock_;
    SSL* tls_;
    short want_ = 0;
    StreamLimits limits_;
    std::string remoteIp_;
    int remotePort_ = 0;
    char buffer_[4096];
    std::size_t begin_ = 0, end_ = 0;
    std::size_t taken_ = 0;  // bytes of the current request handed to the library
    Clock::time_point readDeadline_, writeDeadline_;
    bool writing_ = false;
    bool overran_ = false, timedOut_ = false;
};

// The TLS handshake of a connection just accepted, to be done by deadline with no pause over
// quietTime in what the client sends, and given up as soon as cut() says so: the session, or null
// when the client did not complete it (plain HTTP sent to a TLS port among them). Makes the socket
// non-blocking.
SSL* AcceptTls(int sock, SSL_CTX* ctx, std::chrono::steady_clock::time_point deadline,
               std::chrono::milliseconds quietTime, const std::function<bool()>& cut = {});

// The client's address of a connected socket ("" when unknown) and its port.
std::string PeerAddress(int sock, int* port = nullptr);

}  // namespace kestro::lookup
