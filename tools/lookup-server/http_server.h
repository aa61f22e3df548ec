#pragma once
// The HTTP side of the lookup server: listens, maps every GET (and the web pages' form POSTs) under
// the base path (in any case) to the lookup service, and turns every request that can't reach a page
// into an XML refusal.
#include <functional>
#include <string>

#include "lookup_service.h"

namespace kestro::lookup {

struct ListenOptions {
    std::string bind = "127.0.0.1";
    int port = 55117;  // 0: any free port
    std::string basePath = "/kestrolookupadmin";
    int threads = 0;   // 0: 16
    // Per client address (see ClientKey) and per connection.
    int connectionsPerAddress = 8;
    // To send one request, from its first byte; a connection's first request from its accept.
    int requestSeconds = 10;
    int keepAliveSeconds = 5;   // an idle connection between requests
    int waitingConnections = 0; // accepted connections waiting for a worker, more are refused; 0: 4 per thread
};

// Serves until a SIGINT or SIGTERM arrives. ready is called with the address served (port resolved)
// once the server is listening. Returns false when the address can't be bound (a port another
// program listens on included; see WhyCannotListen).
bool Serve(LookupService& service, const ListenOptions& options, const std::function<void(const std::string&)>& ready);

}  // namespace kestro::lookup
