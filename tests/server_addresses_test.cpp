/*
 * Checks that server base addresses come from the registry with the user's value ahead of the
 * machine's and a default after both, and that ServerAddresses swaps its plain and secure
 * addresses when the test-server item is set or cleared.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_registry.h"
#include "server/server_addresses.h"

namespace kestro {
namespace {

TEST(ServerBaseAddresses, UserSettingOverridesMachineSettingOverridesDefault) {
    FakeRegistry registry;
    registry.WriteString(RegRoot::LocalMachine, "SOFTWARE\\Quorvel", "LiveServer", "http://live.example/k",
                         false);
    registry.WriteString(RegRoot::CurrentUser, "SOFTWARE\\Quorvel", "LiveServer", "http://mine.example/k/",
                         false);
    registry.WriteString(RegRoot::LocalMachine, "SOFTWARE\\Quorvel", "TestServer", "http://test.example",
                         false);
    // A user value of only spaces counts as unset, so the machine's test address is used instead.
    registry.WriteString(RegRoot::CurrentUser, "SOFTWARE\\Quorvel", "TestServer", "  ", false);
    const ServerBaseAddresses bases = ReadServerBaseAddresses(registry);
    EXPECT_EQ(bases.live, "http://mine.example/k");
    EXPECT_EQ(bases.test, "http://test.example");
    // Neither root holds a secure address, so both secure addresses fall back to the same
    // localhost default.
    EXPECT_EQ(bases.secureLive, "http://localhost:55117/kestrolookupadmin");
    EXPECT_EQ(bases.secureTest, "http://localhost:55117/kestrolookupadmin");
}

TEST(ServerAddresses, TestServerItemSwitchesBothAddresses) {
    ServerBaseAddresses bases;
    bases.live = "http://live";
    bases.secureLive = "https://live";
    bases.test = "http://test";
    bases.secureTest = "https://test";
    ServerAddresses addresses(bases);
    const struct {
        const char* step;
        bool checked;
        const char* base;
        const char* secure;
    } steps[] = {
        {"start-up", false, "http://live", "https://live"},
        {"checked", true, "http://test", "https://test"},
        {"unchecked again", false, "https://live", "https://live"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // The start-up row never calls SetTestServer, so it checks the addresses the constructor
        // picks from the bases.
        if (std::string(s.step) != "start-up") addresses.SetTestServer(s.checked);
        EXPECT_EQ(addresses.BaseAddress(), s.base);
        EXPECT_EQ(addresses.SecureBaseAddress(), s.secure);
    }
}

}  // namespace
}  // namespace kestro
