// The logins of the lookup server's account pages: a session names its account until it expires;
// logging in over and over (to one's own account, or to many from one address) never ends another
// user's session; a password change ends all of the account's sessions.
#include <gtest/gtest.h>

#include "../tools/lookup-server/web_sessions.h"

namespace kestro::lookup {
namespace {

using namespace std::chrono_literals;

// Builds limits with a ten-minute lifetime and the given caps per account, per address and for the
// whole table, for the WebSessions constructor.
WebSessionLimits Limits(std::size_t perAccount, std::size_t perAddress, std::size_t most) {
    WebSessionLimits l;
    l.lifetime = 10min;
    l.perAccount = perAccount;
    l.perAddress = perAddress;
    l.most = most;
    return l;
}

TEST(WebSessions, ASessionNamesItsAccountUntilItExpiresOrIsClosed) {
    WebSessions sessions;
    const auto start = WebSessions::Clock::now();
    const std::string a = sessions.Open(51234, "192.0.2.1", start).value();
    const std::string b = sessions.Open(51234, "192.0.2.1", start).value();
    EXPECT_NE(a, b);
    // Tokens are 64 characters, and two logins with the same account and address still get
    // different tokens.
    EXPECT_EQ(a.size(), 64u);
    EXPECT_EQ(sessions.Account(a, start + 29min), 51234);
    // With the default limits a session still answers at 29 minutes and is gone by 30.
    EXPECT_EQ(sessions.Account(a, start + 30min), std::nullopt);
    // The lookup at 30 minutes removed the session, so asking again at an earlier time finds
    // nothing.
    EXPECT_EQ(sessions.Account(a, start), std::nullopt) << "an expired session is gone for good";
    EXPECT_EQ(sessions.Account("", start), std::nullopt);
    // A token with its first character dropped names nothing, so only the whole token matches.
    EXPECT_EQ(sessions.Account(b.substr(1), start), std::nullopt);
    sessions.Close(b);
    EXPECT_EQ(sessions.Account(b, start), std::nullopt);
}

TEST(WebSessions, LoggingInOverAndOverNeverEndsAnotherUsersSession) {
    const auto start = WebSessions::Clock::now();
    // Open fills this only when it refuses, and only when it is given the pointer; the later
    // blocks reuse it.
    WebSessions::Refused why = WebSessions::Refused::None;
    {
        SCOPED_TRACE("one's own account, again and again: its own oldest session makes room");
        WebSessions sessions(Limits(2, 100, 1000));
        const std::string other = sessions.Open(2, "192.0.2.2", start).value();
        const std::string first = sessions.Open(1, "192.0.2.1", start).value();
        std::string last;
        // With two sessions allowed per account, each login past the second drops account 1's
        // oldest session, so first goes while account 2's session stays.
        for (int i = 0; i < 50; ++i) last = sessions.Open(1, "192.0.2.1", start + 1s).value();
        EXPECT_EQ(sessions.Account(other, start + 1s), 2);
        EXPECT_EQ(sessions.Account(first, start + 1s), std::nullopt);
        EXPECT_EQ(sessions.Account(last, start + 1s), 1);
    }
    {
        SCOPED_TRACE("many accounts from one address: refused from it, not from others");
        WebSessions sessions(Limits(10, 3, 1000));
        for (int coid = 1; coid <= 3; ++coid) ASSERT_TRUE(sessions.Open(coid, "192.0.2.1", start));
        EXPECT_EQ(sessions.Open(4, "192.0.2.1", start, &why), std::nullopt);
        EXPECT_EQ(why, WebSessions::Refused::Address);
        EXPECT_TRUE(sessions.Open(4, "192.0.2.9", start));
        // The lifetime is 10 minutes, so at exactly 10 minutes the three sessions have ended and
        // the address has room again.
        EXPECT_TRUE(sessions.Open(5, "192.0.2.1", start + 10min)) << "the address's sessions have expired";
    }
    {
        SCOPED_TRACE("a full table: expired sessions go, then a login is refused");
        WebSessions sessions(Limits(10, 100, 2));
        const std::string old = sessions.Open(1, "192.0.2.1", start).value();
        const std::string live = sessions.Open(2, "192.0.2.2", start + 5min).value();
        // The table holds 2, and at 11 minutes old (opened at 0) has expired, so it is cleared to
        // make room.
        const std::string third = sessions.Open(3, "192.0.2.3", start + 11min).value();  // the first has expired
        EXPECT_EQ(sessions.Account(old, start + 11min), std::nullopt);
        // At 12 minutes live (opened at 5) and third (opened at 11) are both unexpired, so the
        // login is refused as Full rather than dropping either of them.
        EXPECT_EQ(sessions.Open(4, "192.0.2.4", start + 12min, &why), std::nullopt);
        EXPECT_EQ(why, WebSessions::Refused::Full);
        EXPECT_EQ(sessions.Account(live, start + 12min), 2);
        EXPECT_EQ(sessions.Account(third, start + 12min), 3);
    }
}

TEST(WebSessions, ClosingAnAccountEndsEachOfItsSessionsAndNoOther) {
    WebSessions sessions;
    const auto start = WebSessions::Clock::now();
    const std::string a = sessions.Open(1, "192.0.2.1", start).value();
    const std::string b = sessions.Open(1, "192.0.2.2", start).value();
    const std::string other = sessions.Open(2, "192.0.2.1", start).value();
    // Account 1's sessions from both addresses end, while account 2's session from the same
    // address as a stays.
    sessions.CloseAccount(1);
    EXPECT_EQ(sessions.Account(a, start), std::nullopt);
    EXPECT_EQ(sessions.Account(b, start), std::nullopt);
    EXPECT_EQ(sessions.Account(other, start), 2);
}

}  // namespace
}  // namespace kestro::lookup
