#pragma once
// A watch over the bytes cpp-httplib takes from the sockets of one transfer, for the one part of a
// reply the library reads without a bound and without a hook: its status line and header lines (and
// the framing lines of a chunked body). Debian builds the library with no limit on them, so a server
// that never ends its headers would make it keep them all in memory. Linux only.
//
// A thread of the guard looks every few milliseconds at how many bytes the library has taken from
// the current socket (what the kernel received minus what still waits in its queue) and drops the
// connection once that passes the bound; the library's next read then fails. The check runs beside
// the reads, so the library may take a few more kilobytes than the bound before it is cut.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace kestro {

class ReadGuard {
public:
    // headerBytes: what may be taken before the headers are complete. bodyBytes: the body's own
    // limit, which the caller counts exactly; the guard allows the socket twice that after the
    // headers, for the framing of a chunked body.
    ReadGuard(std::size_t headerBytes, std::size_t bodyBytes);
    ~ReadGuard();
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

    // A new connection of the transfer (a redirect makes another): the guard keeps a copy of the
    // socket, so that it never touches a descriptor the library has closed and the system reused.
    void Watch(int socket);
    // The headers of the current connection are complete.
    void HeadersDone();
    // Why the guard cut the connection; empty when it did not.
    std::string Error() const;

private:
    void Run();

    const std::size_t headerBytes_;
    const std::size_t bodyBytes_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    int socket_ = -1;
    bool headersDone_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace kestro
