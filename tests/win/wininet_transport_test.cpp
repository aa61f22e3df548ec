// The transport on WinINet, against the same loopback fixture server as the native client.
#include <gtest/gtest.h>

#include "fixtures/transport_cases.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/wininet_client.h"

#include <windows.h>

namespace kestro {
namespace {

TEST(WinInetTransport, HandsRepliesOverExactly) {
    win32::WinInetClient client;
    testing::ExpectRepliesHandedOverExactly(client);
}

TEST(WinInetTransport, GivesTimeOutWithoutAReply) {
    win32::WinInetClient client;
    testing::ExpectTimeOutWithoutReply(client, true, false);
}

TEST(WinInetTransport, EndsASilentTransferByItsOwnTimeOut) {
    win32::WinInetClient client;
    testing::ExpectClientTimesOutByItself(client, false);
}

TEST(WinInetTransport, CutsOffOversizedReplies) {
    win32::WinInetClient client;
    testing::ExpectOversizedRepliesCutOff(client, false);
}

TEST(WinInetTransport, GoesThroughTheNamedProxy) {
    win32::WinInetClient client;
    testing::ExpectRequestThroughNamedProxy(client);
}

// A secure address goes through the named proxy as a tunnel: the proxy sees only CONNECT and the
// server's name and port, never the request. (This proxy never answers: one that closes the
// connection after a reply to CONNECT trips an assertion in Wine's WinINet.)
TEST(WinInetTransport, TunnelsSecureAddressesThroughTheNamedProxy) {
    testing::FixtureServer proxy([](const std::string&) {
        testing::FixtureReply r;
        r.neverAnswer = true;
        return r;
    });
    testing::ProxyFiles files("<Proxy_Port_80>127.0.0.1:" + std::to_string(proxy.Port()) + "</Proxy_Port_80>");
    StdClock clock;
    win32::WinInetClient client;
    Transport transport(client, files, clock);
    transport.TimeoutSeconds = 1;
    const std::string secure = "https://lookup.invalid:8443/kestrolookupadmin/ChangePassword.aspx?Ps=1234";
    EXPECT_EQ(transport.GetURL(secure, "C:\\Kestro"), "TimeOut");
    ASSERT_FALSE(proxy.RequestLines().empty());
    EXPECT_EQ(proxy.RequestLines()[0], "CONNECT lookup.invalid:8443 HTTP/1.1");
    for (const std::string& line : proxy.RequestLines()) EXPECT_EQ(line.find("Ps=1234"), std::string::npos) << line;
}

int g_ticks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

// While a fetch waits, window messages keep flowing on the waiting thread: a timer of the user
// interface goes on ticking.
TEST(WinInetTransport, WindowMessagesFlowWhileWaiting) {
    testing::FixtureServer server([](const std::string&) {
        testing::FixtureReply r;
        r.neverAnswer = true;
        return r;
    });
    win32::WinInetClient client;
    StdClock clock;
    testing::ProxyFiles files;
    Transport transport(client, files, clock);
    transport.TimeoutSeconds = 0.6;
    transport.ProcessEvents = win32::ProcessPendingMessages;
    g_ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, CountTick);
    EXPECT_EQ(transport.GetURL(server.Base() + "/x", ""), "TimeOut");
    KillTimer(nullptr, timer);
    EXPECT_GT(g_ticks, 5);
}

}  // namespace
}  // namespace kestro
