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
    testing::ExpectTimeOutWithoutReply(client, true);
}

TEST(WinInetTransport, CutsOffOversizedReplies) {
    win32::WinInetClient client;
    testing::ExpectOversizedRepliesCutOff(client, false);
}

TEST(WinInetTransport, GoesThroughTheNamedProxy) {
    win32::WinInetClient client;
    testing::ExpectRequestThroughNamedProxy(client);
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
