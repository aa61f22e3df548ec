#pragma once
// The HTTP client of the native build (kestro-tool on Linux, the tests), on cpp-httplib. Native
// only: the Windows build uses WinINet.
#include "platform/http_client.h"

namespace kestro {

class HttplibClient : public HttpClient {
public:
    HttpResult Get(const HttpGet& request, const std::function<bool()>& poll) override;
};

}  // namespace kestro
