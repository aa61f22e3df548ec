#include "platform/httplib/read_guard.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>

#include "platform/http_client.h"

namespace kestro {

namespace {

// The bytes the reader has taken from a TCP socket, or -1 when the kernel does not say. The queue is
// read after the total, so a byte that arrives between the two calls makes the figure smaller, never
// larger: the guard can cut late, but never a reply within the bounds.
long long BytesTaken(int socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) {
        return -1;
    }
    int waiting = 0;
    if (ioctl(socket, SIOCINQ, &waiting) != 0) return -1;
    return static_cast<long long>(info.tcpi_bytes_received) - waiting;
}

// Ends the connection under the reader's feet. Shutting down the reading half is not enough: Linux
// goes on queueing what the server sends and hands it to the reader, so a server that never stops
// would never be cut. Connecting to no address (AF_UNSPEC) drops the connection with a reset and
// empties the queues; the reader's next read fails.
void Cut(int socket) {
    ::shutdown(socket, SHUT_RDWR);
    sockaddr none{};
    none.sa_family = AF_UNSPEC;
    ::connect(socket, &none, sizeof none);
}

}  // namespace

ReadGuard::ReadGuard(std::size_t headerBytes, std::size_t bodyBytes)
    : headerBytes_(headerBytes), bodyBytes_(bodyBytes), thread_([this] { Run(); }) {}

ReadGuard::~ReadGuard() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
    if (socket_ >= 0) ::close(socket_);
}

void ReadGuard::Watch(int socket) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ >= 0) ::close(socket_);
    socket_ = ::dup(socket);
    headersDone_ = false;
}

void ReadGuard::HeadersDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    headersDone_ = true;
}

std::string ReadGuard::Error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void ReadGuard::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (socket_ >= 0 && error_.empty()) {
            const long long taken = BytesTaken(socket_);
            const std::size_t bound = headersDone_ ? headerBytes_ + 2 * bodyBytes_ : headerBytes_;
            if (taken > static_cast<long long>(bound)) {
                error_ = headersDone_ ? ReplyTooLargeError(bodyBytes_) : HeadersTooLargeError(headerBytes_);
                Cut(socket_);
            }
        }
        stop_.wait_for(lock, std::chrono::milliseconds(2), [this] { return stopping_; });
    }
}

}  // namespace kestro
