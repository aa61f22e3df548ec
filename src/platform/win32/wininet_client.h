#pragma once
// The HTTP client of the Windows program, on WinINet.
#include "platform/http_client.h"

namespace kestro::win32 {

class WinInetClient : public HttpClient {
public:
    HttpResult Get(const HttpGet& request, const std::function<bool()>& poll) override;
};

}  // namespace kestro::win32
