#pragma once
// Why the server could not listen on an address: the library only says that it could not, so the
// bind is tried again with a socket of our own, which tells the reason.
#include <string>

namespace kestro::lookup {

// What stops a server from listening on host and port, as a sentence for the user ("port 55117 is
// in use ..."); a general sentence when the bind now succeeds.
std::string WhyCannotListen(const std::string& host, int port);

}  // namespace kestro::lookup
