#pragma once
// The HTTP client of the native build (kestro-tool on Linux, the tests), on cpp-httplib. Native
// only: the Windows build uses WinINet. An https address's certificate is always verified, for the
// address's host name, against the system's authorities or the one file of authorities given.
#include <string>

#include "platform/http_client.h"

namespace kestro {

class HttplibClient : public HttpClient {
public:
    // caFile: a PEM file of the authorities to trust instead of the system's; "" for the system's.
    explicit HttplibClient(std::string caFile = {}) : caFile_(std::move(caFile)) {}
    HttpResult Get(const HttpGet& request, const std::function<bool()>& poll) override;

private:
    std::string caFile_;
};

}  // namespace kestro
