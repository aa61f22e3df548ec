/*
 * Implements the bounded client stream and the TLS handshake that comes before it. AcceptTls makes
 * the socket non-blocking and retries SSL_accept between short polls, then hands its session to
 * BoundedStream, which the HTTP library reads and writes. Reads refill a 4 KB buffer through
 * Receive and count bytes against the request's size, never waiting past the request deadline or
 * the quiet time. Writes loop over Send until every byte is out or the reply deadline passes.
 * BeginRequest must run before each request so that its count and deadline start over.
 */
#include "bounded_stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <openssl/err.h>

namespace kestro::lookup {

namespace {

// Gives the text of an IPv4 or IPv6 address and, through port, its port in host order; any other
// family gives "" and leaves port as it was.
std::string AddressText(const sockaddr_storage& a, int* port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        if (port) *port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        if (port) *port = ntohs(v6.sin6_port);
    }
    return text;
}

// A negative wait is treated as 0, so once a deadline has passed this still reports data that has
// already arrived. A signal interruption is retried; a timeout or a poll error gives false.
bool WaitFor(int sock, short events, int ms) {
    pollfd p{sock, events, 0};
    int n;
    do n = poll(&p, 1, std::max(ms, 0));
    while (n < 0 && errno == EINTR);
    return n > 0;
}

}  // namespace

std::string PeerAddress(int sock, int* port) {
    sockaddr_storage a{};
    socklen_t size = sizeof a;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&a), &size) != 0) return "";
    return AddressText(a, port);
}

SSL* AcceptTls(int sock, SSL_CTX* ctx, std::chrono::steady_clock::time_point deadline,
               std::chrono::milliseconds quietTime, const std::function<bool()>& cut) {
    using Clock = std::chrono::steady_clock;
    const int flags = fcntl(sock, F_GETFL, 0);
    // Non-blocking makes SSL_accept return WANT_READ or WANT_WRITE instead of blocking, so the
    // loop below can keep to its deadline.
    if (flags < 0 || fcntl(sock, F_SETFL, flags | O_NONBLOCK) != 0) return nullptr;
    SSL* ssl = SSL_new(ctx);
    if (!ssl) return nullptr;
    // Partial writes let SSL_write report part of a buffer as sent, as Send expects. A moving
    // buffer allows a write retried after WANT_WRITE to pass ptr + sent, which is a different
    // address.
    SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_set_fd(ssl, sock) != 1) {
        SSL_free(ssl);
        return nullptr;
    }
    // The handshake is bounded as a request is: by the deadline, by the longest pause in what the
    // client sends, and cut when other connections wait for a worker (checked between short waits).
    auto lastProgress = Clock::now();
    for (;;) {
        const int done = SSL_accept(ssl);
        if (done == 1) return ssl;
        const int error = SSL_get_error(ssl, done);
        bool ready = false;
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            for (;;) {
                const auto now = Clock::now();
                // The sooner of the two limits applies: with a deadline 10 s after accept and a
                // quiet time of 5 s, a client last heard at 2 s has until 7 s.
                const auto left = std::min(deadline, lastProgress + quietTime) - now;
                if (left <= Clock::duration::zero() || (cut && cut())) break;
                // Each wait is at most 20 ms, so cut() is checked at least that often. Rounding up
                // keeps a sub-millisecond remainder from becoming a zero wait that would spin.
                const auto step = std::min<Clock::duration>(left, std::chrono::milliseconds(20));
                if (WaitFor(sock, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT,
                            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(step).count()))) {
                    ready = true;
                    lastProgress = Clock::now();
                    break;
                }
            }
        }
        // Any other SSL error also lands here, since ready stays false.
        if (!ready) {
            // The reason (a plain HTTP request, an unknown authority on the client's side, a version
            // too old) stays out of the queue the next connection's session reads.
            ERR_clear_error();
            SSL_free(ssl);
            return nullptr;
        }
    }
}

BoundedStream::BoundedStream(int sock, const StreamLimits& limits, SSL* tls)
    : sock_(sock), tls_(tls), limits_(limits) {
    remoteIp_ = PeerAddress(sock, &remotePort_);
    BeginRequest();
}

void BoundedStream::BeginRequest(Clock::time_point start) {
    taken_ = 0;
    writing_ = false;
    // start may be the time of the accept, so time spent waiting for a worker counts against the
    // request.
    readDeadline_ = start + limits_.requestTime;
}

// The duration is truncated to whole milliseconds, so 7.9 ms left gives 7. A result that is
// negative passes through, and WaitFor treats it as 0.
int BoundedStream::WaitMs(Clock::time_point deadline) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::min(left, limits_.quietTime).count());
}

// poll can't see bytes held in buffer_ or in the TLS session, so those count as readable without
// polling.
bool BoundedStream::is_readable() const { return HasBuffered() || WaitFor(sock_, POLLIN, WaitMs(readDeadline_)); }

bool BoundedStream::is_writable() const {
    // Before a reply has started there is no write deadline, so the wait is the quiet time alone.
    return WaitFor(sock_, POLLOUT, writing_ ? WaitMs(writeDeadline_) : static_cast<int>(limits_.quietTime.count()));
}

ssize_t BoundedStream::read(char* ptr, size_t size) {
    if (size == 0) return 0;
    // Once the request's bytes are used up, each read fails with overran_ set; only BeginRequest
    // resets the count.
    if (taken_ >= limits_.requestBytes) {
        overran_ = true;
        return -1;
    }
    if (begin_ == end_) {
        // Past the deadline this waits for nothing, but still takes what has arrived (a request sent
        // whole while its connection waited for a worker).
        ssize_t n;
        want_ = POLLIN;
        // What the session holds already is read first; a record it has only part of waits for the
        // rest on the socket.
        for (bool first = true;; first = false) {
            // Bytes pending in the session skip the wait on the first pass only. Later passes,
            // after Receive got only part of a record, wait on want_, which Receive may have set
            // to POLLOUT.
            if (!(first && tls_ && SSL_has_pending(tls_) == 1) && !WaitFor(sock_, want_, WaitMs(readDeadline_))) {
                timedOut_ = true;
                return -1;
            }
            n = Receive(buffer_, sizeof buffer_);
            if (n != kWouldBlock) break;
        }
        // 0 (the connection's end) or -1 (an error) is passed on, and the buffer stays empty.
        if (n <= 0) return n;
        begin_ = 0;
        end_ = static_cast<size_t>(n);
    }
    // Takes the smallest of what is asked, what is buffered and what the request may still take.
    // With a 32768 limit, 32700 already taken and 4096 buffered, this hands over 68 bytes, and the
    // next read fails as overran.
    const size_t n = std::min({size, end_ - begin_, limits_.requestBytes - taken_});
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    taken_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t BoundedStream::write(const char* ptr, size_t size) {
    if (!writing_) {
        writing_ = true;
        // The reply deadline starts at a reply's first write and holds for all later writes until
        // BeginRequest clears writing_.
        writeDeadline_ = Clock::now() + limits_.replyTime;
    }
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = Send(ptr + sent, size - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n == kWouldBlock) {
            const int ms = WaitMs(writeDeadline_);
            // Waits on the want_ that Send set, since a TLS write can need input first; ms <= 0
            // means the reply's time is spent.
            if (ms <= 0 || !WaitFor(sock_, want_, ms)) return -1;
        } else {
            return -1;
        }
    }
    return static_cast<ssize_t>(sent);
}

ssize_t BoundedStream::Receive(char* ptr, size_t size) {
    if (!tls_) {
        const ssize_t n = recv(sock_, ptr, size, 0);
        // EINTR is treated like would-block, so the caller polls again and retries.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            want_ = POLLIN;
            return kWouldBlock;
        }
        return n;
    }
    const int n = SSL_read(tls_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
    if (n > 0) return n;
    switch (SSL_get_error(tls_, n)) {
    case SSL_ERROR_WANT_READ: want_ = POLLIN; return kWouldBlock;
    case SSL_ERROR_WANT_WRITE: want_ = POLLOUT; return kWouldBlock;
    // A clean TLS close by the client is reported as the connection's end, like recv's 0.
    case SSL_ERROR_ZERO_RETURN: return 0;
    // Clears the thread's OpenSSL error queue so that a later SSL_get_error is not misled by a
    // stale entry.
    default: ERR_clear_error(); return -1;
    }
}

ssize_t BoundedStream::Send(const char* ptr, size_t size) {
    if (!tls_) {
        // MSG_NOSIGNAL turns writing to a closed peer into an EPIPE error instead of a SIGPIPE.
        // MSG_DONTWAIT leaves the waiting to write's poll.
        const ssize_t n = send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            want_ = POLLOUT;
            return kWouldBlock;
        }
        return n;
    }
    const int n = SSL_write(tls_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
    if (n > 0) return n;
    switch (SSL_get_error(tls_, n)) {
    case SSL_ERROR_WANT_READ: want_ = POLLIN; return kWouldBlock;
    case SSL_ERROR_WANT_WRITE: want_ = POLLOUT; return kWouldBlock;
    default: ERR_clear_error(); return -1;
    }
}

void BoundedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = remoteIp_;
    port = remotePort_;
}

void BoundedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage a{};
    socklen_t size = sizeof a;
    ip.clear();
    port = 0;
    // Looked up on every call; if the lookup fails, ip stays "" and port stays 0.
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &size) == 0) ip = AddressText(a, &port);
}

}  // namespace kestro::lookup
