#pragma once
// Request addresses of the lookup server: values percent-encoded, passwords kept out of logs, and
// the scrambled form of the values that travel scrambled.
#include <string>
#include <string_view>

namespace kestro {

// RFC 3986: every byte but the unreserved characters (letters, digits, "-", ".", "_", "~") becomes
// "%" and two upper-case hexadecimal digits. The server decodes it to the same text, so a user's "&",
// "=", "#" or blank can't change the request. UTF-8 text is encoded byte by byte.
std::string PercentEncode(std::string_view value);

// The address with the values of the password keys (ps, Ps, Nw and p) replaced by "***", for logs.
std::string MaskPasswords(std::string_view address);

// EncodeString's scrambled form of a value for a request address; the empty text when the value
// can't be scrambled (a character without a Windows-1252 code, or a control character), which the
// server then refuses like any wrong value.
std::string ScrambledValue(std::string_view value);

// Builds "base + path" followed by the query: the first Add starts it with "?" (unless the path
// already ends with "?" or holds one), each later one with "&".
class RequestAddress {
public:
    explicit RequestAddress(std::string start) : text_(std::move(start)) {}
    // key=value with the value percent-encoded.
    RequestAddress& Add(std::string_view key, std::string_view value);
    RequestAddress& Add(std::string_view key, long long number);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace kestro
