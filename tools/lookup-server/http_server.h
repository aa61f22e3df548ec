#pragma once
// The HTTP side of the lookup server: listens, maps every GET (and the web pages' form POSTs) under
// the base path (in any case) to the lookup service, and turns every request that can't reach a page
// into an XML refusal.
#include <functional>
#include <string>

#include "lookup_service.h"
#include "tls_context.h"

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
    // HTTPS: with a certificate and key, TLS is spoken on tlsPort beside plain HTTP on port, or on port
    // alone when tlsPort is -1.
    std::string tlsCert, tlsKey;
    int tlsPort = -1;  // 0: any free port
};

// Whether the options serve HTTPS, and plain HTTP.
inline bool ServesTls(const ListenOptions& o) { return !o.tlsCert.empty(); }
inline bool ServesPlain(const ListenOptions& o) { return o.tlsCert.empty() || o.tlsPort >= 0; }

// Serves until a SIGINT or SIGTERM arrives. tls: the TLS context when the options serve HTTPS. ready
// is called with each base address served (port resolved: "http://..." first, then "https://...")
// once the server listens on all of them. Returns false when an address can't be bound (a port
// another program listens on included; see WhyCannotListen); failedPort then names its port.
bool Serve(LookupService& service, const ListenOptions& options, const TlsContext* tls,
           const std::function<void(const std::string&)>& ready, int& failedPort);

}  // namespace kestro::lookup
