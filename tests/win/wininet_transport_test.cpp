// The transport on WinINet, against the same loopback fixture server as the native client.
#include <gtest/gtest.h>

#include "fixtures/transport_cases.h"
#include "platform/win32/wininet_client.h"

namespace kestro {
namespace {

TEST(WinInetTransport, HandsRepliesOverExactly) {
    win32::WinInetClient client;
    testing::ExpectRepliesHandedOverExactly(client);
}

TEST(WinInetTransport, GivesTimeOutWithoutAReply) {
    win32::WinInetClient client;
    testing::ExpectTimeOutWithoutReply(client);
}

TEST(WinInetTransport, GoesThroughTheNamedProxy) {
    win32::WinInetClient client;
    testing::ExpectRequestThroughNamedProxy(client);
}

}  // namespace
}  // namespace kestro
