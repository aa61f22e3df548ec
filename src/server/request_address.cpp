/*
 * Builds lookup-server request addresses. RequestAddress appends key=value pairs with each value
 * percent-encoded, MaskPasswords rewrites an address for the logs, and ScrambledValue wraps
 * EncodeString for values that travel scrambled.
 */
#include "server/request_address.h"

#include "server/scramble.h"

namespace kestro {

std::string PercentEncode(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // The high nibble comes first, then the low one: a blank (0x20) gives "%20" and the
            // byte 0xC3 gives "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string MaskPasswords(std::string_view address) {
    std::string out;
    out.reserve(address.size());
    std::size_t pos = 0;
    const auto query = address.find('?');
    // An address without a query holds no values to mask and comes back unchanged.
    if (query == std::string_view::npos) return std::string(address);
    out.append(address.substr(0, query + 1));
    pos = query + 1;
    // Walks the pairs split at "&"; empty pairs are copied as they are, and the break at the end
    // stops a trailing "&" being added.
    while (pos <= address.size()) {
        auto end = address.find('&', pos);
        if (end == std::string_view::npos) end = address.size();
        const std::string_view pair = address.substr(pos, end - pos);
        const auto eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        // The key match is case-sensitive and limited to these four names; a pair without "=" is
        // copied whole even when its name matches.
        if (eq != std::string_view::npos && (key == "ps" || key == "Ps" || key == "Nw" || key == "p")) {
            out.append(key);
            out.append("=***");
        } else {
            out.append(pair);
        }
        if (end == address.size()) break;
        out += '&';
        pos = end + 1;
    }
    return out;
}

std::string ScrambledValue(std::string_view value) {
    ScrambleResult result = EncodeString(value);
    // On failure the error message is dropped and the empty text is returned.
    return result.ok ? std::move(result.text) : std::string();
}

RequestAddress& RequestAddress::Add(std::string_view key, std::string_view value) {
    // A "?" anywhere counts as a started query. Starting from "page", Add("a","1") then Add("b","x
    // y") gives "page?a=1&b=x%20y".
    const bool started = text_.find('?') != std::string::npos;
    if (!started) {
        text_ += '?';
    } else if (text_.back() != '?') {
        text_ += '&';
    }
    text_.append(key);
    text_ += '=';
    text_ += PercentEncode(value);
    return *this;
}

RequestAddress& RequestAddress::Add(std::string_view key, long long number) {
    // The to_string temporary lives until the end of the full expression, so the view stays valid
    // during Add.
    return Add(key, std::string_view(std::to_string(number)));
}

}  // namespace kestro
