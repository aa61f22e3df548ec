// The logins of the lookup server's account pages: a session names its account until it expires,
// and a full table makes room without losing a live session before an expired one.
#include <gtest/gtest.h>

#include "../tools/lookup-server/web_sessions.h"

namespace kestro::lookup {
namespace {

using namespace std::chrono_literals;

TEST(WebSessions, ASessionNamesItsAccountUntilItExpiresOrIsClosed) {
    WebSessions sessions(30min);
    const auto start = WebSessions::Clock::now();
    const std::string a = sessions.Open(51234, start);
    const std::string b = sessions.Open(51234, start);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 64u);
    EXPECT_EQ(sessions.Account(a, start + 29min), 51234);
    EXPECT_EQ(sessions.Account(a, start + 30min), std::nullopt);
    EXPECT_EQ(sessions.Account(a, start), std::nullopt) << "an expired session is gone for good";
    EXPECT_EQ(sessions.Account("", start), std::nullopt);
    EXPECT_EQ(sessions.Account(b.substr(1), start), std::nullopt);
    sessions.Close(b);
    EXPECT_EQ(sessions.Account(b, start), std::nullopt);
}

TEST(WebSessions, AFullTableDropsExpiredSessionsFirstThenTheOneClosestToExpiry) {
    WebSessions sessions(10min, 2);
    const auto start = WebSessions::Clock::now();
    const std::string old = sessions.Open(1, start);
    const std::string live = sessions.Open(2, start + 5min);
    const std::string third = sessions.Open(3, start + 11min);  // the first has expired: it goes
    EXPECT_EQ(sessions.Account(live, start + 11min), 2);
    EXPECT_EQ(sessions.Account(third, start + 11min), 3);
    const std::string fourth = sessions.Open(4, start + 12min);  // none expired: the oldest live one goes
    EXPECT_EQ(sessions.Account(live, start + 12min), std::nullopt);
    EXPECT_EQ(sessions.Account(third, start + 12min), 3);
    EXPECT_EQ(sessions.Account(fourth, start + 12min), 4);
    EXPECT_EQ(sessions.Account(old, start), std::nullopt);
}

}  // namespace
}  // namespace kestro::lookup
