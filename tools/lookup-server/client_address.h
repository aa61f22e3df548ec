#pragma once
// The key under which the server counts a client's connections, failed logins and new accounts: its
// IPv4 address, or the /64 network of an IPv6 address (one host is usually given a whole /64, so
// counting its single addresses would let it pick a new one for each request).
#include <string>

namespace kestro::lookup {

// "203.0.113.7" for "203.0.113.7" and "::ffff:203.0.113.7"; "2001:db8:1:2::/64" for any address of
// that network; the text itself when it is no address.
std::string ClientKey(const std::string& address);

}  // namespace kestro::lookup
