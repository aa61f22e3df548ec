/*
 * IPv4 text fails the IPv6 parse and is returned as it stands; IPv6 text becomes its mapped IPv4
 * address or its /64 network.
 */
#include "client_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace kestro::lookup {

std::string ClientKey(const std::string& address) {
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    char text[INET6_ADDRSTRLEN] = {};
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        in_addr v4{};
        std::memcpy(&v4, v6.s6_addr + 12, 4);
        inet_ntop(AF_INET, &v4, text, sizeof text);
        return text;
    }
    // Zeroing the low eight bytes keeps only the /64 prefix.
    std::memset(v6.s6_addr + 8, 0, 8);
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

}  // namespace kestro::lookup
