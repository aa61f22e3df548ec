#include "listen_problem.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestro::lookup {

namespace {

// The error of binding a socket set up as the server's own (see Serve), or 0 when the bind works.
int BindError(const addrinfo& address) {
    const int sock = socket(address.ai_family, address.ai_socktype, address.ai_protocol);
    if (sock < 0) return errno;
    int yes = 1, no = 0;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (address.ai_family == AF_INET6) setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    const int error = bind(sock, address.ai_addr, address.ai_addrlen) == 0 ? 0 : errno;
    close(sock);
    return error;
}

}  // namespace

std::string WhyCannotListen(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return "the address " + host + " is not known (" + gai_strerror(rc) + ")";
    // The server tried every address of the host, and the first one is what the user asked for.
    const int error = found ? BindError(*found) : EADDRNOTAVAIL;
    freeaddrinfo(found);
    switch (error) {
    case 0:
        return "the address could not be bound";
    case EADDRINUSE:
        return "port " + service + " is already in use on " + host +
               " (another lookup-server, or another program, listens there); stop it or choose another --port";
    case EADDRNOTAVAIL:
        return host + " is not an address of this machine; choose another --bind";
    case EACCES:
        return "port " + service + " needs administrator rights (ports below 1024); choose another --port";
    default:
        return std::strerror(error);
    }
}

}  // namespace kestro::lookup
