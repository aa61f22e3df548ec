#pragma once
// The base addresses of the lookup server: the four deployment settings, and the two addresses in
// use (requests, and the account requests that carry passwords and account details on the secure
// one), switched by the test-server menu item.
#include <string>

#include "platform/registry.h"

namespace kestro {

// Where every base address points when the deployment sets none: the local lookup server.
inline constexpr const char* kDevelopmentServer = "http://localhost:55117/kestrolookupadmin";

struct ServerBaseAddresses {
    std::string live = kDevelopmentServer;        // plain HTTP
    std::string secureLive = kDevelopmentServer;  // HTTPS
    std::string test = kDevelopmentServer;
    std::string secureTest = kDevelopmentServer;
};

// The registry values LiveServer, SecureLiveServer, TestServer and SecureTestServer under
// SOFTWARE\Quorvel: the current user's value when it has one, else the machine's, else the
// development server. A value of only blanks counts as none; a trailing "/" is dropped, since every
// page path brings its own.
ServerBaseAddresses ReadServerBaseAddresses(Registry& registry);

// The two base addresses the requests use.
class ServerAddresses {
public:
    explicit ServerAddresses(ServerBaseAddresses bases = {}) : bases_(std::move(bases)) { StartUp(); }

    // Start-up: requests go to the live server, secure pages to the secure live server.
    void StartUp();
    // The test-server menu item. Checked: both addresses move to the test server's. Unchecked again:
    // both become the secure live address (the caller hides the maker's menu item and refreshes the
    // account status line).
    void SetTestServer(bool checked);

    const std::string& BaseAddress() const { return base_; }
    const std::string& SecureBaseAddress() const { return secureBase_; }
    const ServerBaseAddresses& Bases() const { return bases_; }
    // For tools and tests: one base address for everything.
    void UseOnly(const std::string& base) { base_ = secureBase_ = base; }

private:
    ServerBaseAddresses bases_;
    std::string base_;
    std::string secureBase_;
};

}  // namespace kestro
