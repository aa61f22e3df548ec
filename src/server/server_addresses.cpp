/*
 * Reads the four deployment base addresses from the registry and switches the two addresses in
 * use. StartUp selects the live pair, SetTestServer(true) selects the test pair, and
 * SetTestServer(false) sets both to the secure live address.
 */
#include "server/server_addresses.h"

#include "common/settings.h"

namespace kestro {

namespace {

// Trims blanks and trailing slashes like MakerWebSiteSetting, but falls back to the development
// server instead of the empty text.
std::string Setting(Registry& registry, const char* name) {
    for (const RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        std::string value = ReadRegValue(registry, root, kQuorvelKey, name, "");
        const auto first = value.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        value = value.substr(first, value.find_last_not_of(' ') - first + 1);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        return value;
    }
    return kDevelopmentServer;
}

}  // namespace

ServerBaseAddresses ReadServerBaseAddresses(Registry& registry) {
    ServerBaseAddresses bases;
    bases.live = Setting(registry, "LiveServer");
    bases.secureLive = Setting(registry, "SecureLiveServer");
    bases.test = Setting(registry, "TestServer");
    bases.secureTest = Setting(registry, "SecureTestServer");
    return bases;
}

void ServerAddresses::StartUp() {
    base_ = bases_.live;
    secureBase_ = bases_.secureLive;
}

void ServerAddresses::SetTestServer(bool checked) {
    if (checked) {
        base_ = bases_.test;
        secureBase_ = bases_.secureTest;
    } else {
        // Unchecking does not return base_ to the plain live address; both addresses become the
        // secure live one.
        base_ = bases_.secureLive;
        secureBase_ = bases_.secureLive;
    }
}

}  // namespace kestro
