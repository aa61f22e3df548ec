// The reference lookup server under abuse, started as a process on a loopback port with tight limits:
// how it keeps passwords, what guessing and enumeration get, which writes need a login, which searches
// it refuses, and what idle, slow and oversized clients can hold. Several clients are several loopback
// addresses (127.0.0.2, ...), since the server counts its limits per client address.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "fixtures/wait_until.h"

namespace kestro {
namespace {

using testing::DemoAccount;
using testing::Fetch;
using testing::LookupServerProcess;
using testing::RawConnection;
using testing::ReadDemoAccount;
using testing::RunLookupServerCommand;
using testing::SearchAddress;
using testing::Tag;
using testing::WaitUntil;
using testing::TempFolder;
using testing::ToolRun;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string S(const std::string& text) { return ScrambledValue(text); }

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One request from the given loopback address; the reply's text.
std::string GetFrom(const LookupServerProcess& server, const char* from, const std::string& pathAndQuery) {
    RawConnection c(server.Port(), from);
    if (!c.Connected() || !c.Get(pathAndQuery)) return "";
    return c.Reply();
}

std::string ExistingAccount(const std::string& coid, const std::string& password) {
    return RequestAddress("/GetExistingAccount.aspx").Add("COID", S(coid)).Add("Ps", S(password)).Text();
}

std::string NewAccount(const std::string& email, const std::string& password) {
    return RequestAddress("/CreateAccount.aspx").Add("em", S(email)).Add("p", S(password)).Text();
}

TEST(LookupServerPasswords, OnlySaltedSlowHashesAreStoredAndTheDemoPasswordIsRandom) {
    TempFolder folder;
    const std::string db = folder.File("hashed.db");
    const ToolRun generated = RunLookupServerCommand({"--db", db, "--generate-only"});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const DemoAccount demo = ReadDemoAccount(db);
    // Told when the data is made, and no longer "demo" and four digits.
    EXPECT_NE(generated.err.find("password " + demo.password), std::string::npos) << generated.err;
    EXPECT_EQ(demo.password.size(), 12u);
    EXPECT_NE(demo.password.rfind("demo", 0), 0u);

    {
        LookupServerProcess server(db);
        const std::string opened = Fetch(server.Base() + NewAccount("h@example.com", "first secret"));
        ASSERT_EQ(Tag(opened, "Confirm"), "Yes") << opened;
        const std::string changed = Fetch(server.Base() + RequestAddress("/ChangePassword.aspx")
                                                              .Add("COID", demo.coid)
                                                              .Add("Ps", S(demo.password))
                                                              .Add("Nw", S("second secret"))
                                                              .Text());
        ASSERT_EQ(Tag(changed, "Confirm"), "Yes") << changed;
        EXPECT_EQ(Tag(Fetch(server.Base() + ExistingAccount(std::to_string(demo.coid), "second secret")), "Confirm"),
                  "Yes");
        EXPECT_EQ(Tag(Fetch(server.Base() + ExistingAccount(Tag(opened, "COID"), "first secret")), "Confirm"), "Yes");
        server.Kill(SIGTERM);
    }
    const std::string stored = ReadFileBytes(db) + ReadFileBytes(db + "-wal");
    EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(stored.find("first secret"), std::string::npos);
    EXPECT_EQ(stored.find("second secret"), std::string::npos);

    // The demo password was changed: --demo-account can't tell it, and says so.
    const ToolRun asked = RunLookupServerCommand({"--db", db, "--demo-account"});
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.out, "");
    EXPECT_NE(asked.err.find("password was changed"), std::string::npos) << asked.err;
}

TEST(LookupServerLogins, UnknownAccountsAndWrongPasswordsLookAlikeAndFailuresEarnABackOff) {
    TempFolder folder;
    const std::string db = folder.File("logins.db");
    const DemoAccount demo = ReadDemoAccount(db);
    const std::string coid = std::to_string(demo.coid);
    LookupServerProcess server(db, {"--account-failures", "3", "--address-failures", "5"});
    auto refusal = [](const std::string& reply) {
        EXPECT_EQ(Tag(reply, "Confirm"), "No");
        return Tag(reply, "ErrorMessage");
    };

    // One answer for both, holding what makes the client offer a password change.
    const std::string unknown = refusal(GetFrom(server, "127.0.0.2", ExistingAccount("99999", demo.password)));
    const std::string wrong = refusal(GetFrom(server, "127.0.0.2", ExistingAccount(coid, "guess 1")));
    EXPECT_EQ(unknown, wrong);
    EXPECT_NE(wrong.find("Incorrect Password"), std::string::npos);

    // The account's third failure closes it for a second, from every address, with the same answer.
    refusal(GetFrom(server, "127.0.0.2", ExistingAccount(coid, "guess 2")));
    refusal(GetFrom(server, "127.0.0.2", ExistingAccount(coid, "guess 3")));
    const auto closedAt = Clock::now();
    EXPECT_EQ(refusal(GetFrom(server, "127.0.0.3", ExistingAccount(coid, demo.password))), wrong);
    std::this_thread::sleep_until(closedAt + milliseconds(1200));
    EXPECT_EQ(Tag(GetFrom(server, "127.0.0.3", ExistingAccount(coid, demo.password)), "Confirm"), "Yes");

    // An address that failed five times (on any accounts) is closed; other addresses are not.
    for (int i = 0; i < 5; ++i)
        refusal(GetFrom(server, "127.0.0.4", ExistingAccount(std::to_string(20000 + i), "guess")));
    EXPECT_EQ(refusal(GetFrom(server, "127.0.0.4", ExistingAccount(coid, demo.password))), wrong);
    EXPECT_EQ(Tag(GetFrom(server, "127.0.0.5", ExistingAccount(coid, demo.password)), "Confirm"), "Yes");
    // A search of the closed address is refused at once, without the password check's time.
    const auto asked = Clock::now();
    EXPECT_EQ(refusal(GetFrom(server, "127.0.0.4", SearchAddress("", demo, "CB1"))), wrong);
    EXPECT_LT(Clock::now() - asked, milliseconds(500));
}

TEST(LookupServerWrites, DefinitionsNeedThePasswordAndNewAccountsAreLimitedPerAddress) {
    TempFolder folder;
    const std::string db = folder.File("writes.db");
    const DemoAccount demo = ReadDemoAccount(db);
    LookupServerProcess server(db, {"--accounts-per-hour", "2"});

    auto definition = [&](const char* password) {
        RequestAddress a("/SendDefinition.aspx");
        a.Add("CO", demo.coid).Add("DOID", 1).Add("D", S("My CRM")).Add("W", S("+My CRM")).Add("Ti", S("t"));
        a.Add("Wt", S("w"));
        if (password) a.Add("Ps", S(password));
        return Tag(GetFrom(server, "127.0.0.2", a.Text()), "Confirm");
    };
    EXPECT_EQ(definition(nullptr), "No");
    EXPECT_EQ(definition("wrong"), "No");
    EXPECT_EQ(definition(demo.password.c_str()), "Yes");

    std::vector<long long> opened;
    for (int i = 0; i < 2; ++i) {
        const std::string reply = GetFrom(server, "127.0.0.3", NewAccount("n" + std::to_string(i) + "@example.com", "pw"));
        ASSERT_EQ(Tag(reply, "Confirm"), "Yes") << reply;
        opened.push_back(std::stoll(Tag(reply, "COID")));
    }
    // Numbers drawn at random, not the next ones in turn.
    EXPECT_GE(opened[0], 100000);
    EXPECT_NE(opened[1] - opened[0], 1);
    const std::string third = GetFrom(server, "127.0.0.3", NewAccount("n3@example.com", "pw"));
    EXPECT_EQ(Tag(third, "Confirm"), "No");
    EXPECT_NE(Tag(third, "ErrorMessage").find("Too many accounts"), std::string::npos);
    EXPECT_EQ(Tag(GetFrom(server, "127.0.0.4", NewAccount("other@example.com", "pw")), "Confirm"), "Yes");
}

TEST(LookupServerSearches, WordSearchesNeedAWordOfTheIndexAndEverySearchIsBounded) {
    TempFolder folder;
    const std::string db = folder.File("searches.db");
    const DemoAccount demo = ReadDemoAccount(db);
    const std::string postcode = testing::RunLookupServer({"--db", db, "--list-postcodes", "1"});
    LookupServerProcess server(db);
    const std::string credits = Tag(Fetch(SearchAddress(server.Base(), demo, "ZZ9 9ZZ")), "CreditsLeft");

    struct Case {
        const char* name;
        const char* text;
    };
    const Case refused[] = {
        {"a word that begins with a wildcard", "*QQQZ"},
        {"only wildcard words", "*ton *ley"},
        {"only numbers", "12 34"},
        {"a number with a wildcard", "1*"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string reply = Fetch(SearchAddress(server.Base(), demo, c.text));
        EXPECT_EQ(Tag(reply, "Confirm"), "No");
        EXPECT_NE(Tag(reply, "ErrorMessage").find("a word of the address"), std::string::npos) << reply;
    }
    // A word the index knows may be followed by any others.
    EXPECT_EQ(Tag(Fetch(SearchAddress(server.Base(), demo, "qqqz *ton 12")), "Confirm"), "Yes");
    EXPECT_EQ(Tag(Fetch(SearchAddress(server.Base(), demo, "ZZ9 9ZZ")), "CreditsLeft"), credits);

    // With almost no work allowed, a search that reads many addresses is refused as too broad; after
    // two of them the address gets no word search at all for a while, other addresses do, and a
    // postcode is still found.
    LookupServerProcess bounded(db, {"--search-work", "3", "--broad-searches", "2"});
    // Every address of a common street name is read for a house number none of them has.
    for (int i = 0; i < 2; ++i) {
        const std::string broad = Fetch(SearchAddress(bounded.Base(), demo, "road 999"));
        EXPECT_EQ(Tag(broad, "Confirm"), "No");
        EXPECT_NE(Tag(broad, "ErrorMessage").find("too much"), std::string::npos) << broad;
    }
    EXPECT_NE(Tag(Fetch(SearchAddress(bounded.Base(), demo, "qqqz")), "ErrorMessage").find("too much"),
              std::string::npos);
    EXPECT_EQ(Tag(GetFrom(bounded, "127.0.0.2", SearchAddress("", demo, "qqqz")), "Confirm"), "Yes");
    const std::string found = Fetch(SearchAddress(bounded.Base(), demo, postcode.substr(0, postcode.find('\n'))));
    EXPECT_EQ(Tag(found, "Charged"), "1") << found;
}

TEST(LookupServerConnections, IdleSlowAndOversizedClientsCannotHoldTheServer) {
    TempFolder folder;
    const std::string db = folder.File("connections.db");
    ReadDemoAccount(db);
    LookupServerProcess server(db, {"--threads", "4", "--connections-per-address", "2", "--keep-alive-seconds", "3",
                                    "--request-seconds", "2"});
    const std::string daily = "/AppUpdateDailyTotals.aspx";

    {
        SCOPED_TRACE("every worker holds an idle connection kept open after a request");
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
            idle.push_back(std::make_unique<RawConnection>(server.Port(), from));
            ASSERT_TRUE(idle.back()->Get(daily));
            ASSERT_NE(idle.back()->Reply().find("<Confirm>Yes</Confirm>"), std::string::npos);
        }
        const auto start = Clock::now();
        EXPECT_NE(GetFrom(server, "127.0.0.6", daily).find("<Confirm>Yes</Confirm>"), std::string::npos);
        EXPECT_LT(Clock::now() - start, milliseconds(1000));
    }
    {
        SCOPED_TRACE("a slow sender is cut off at the request time, however steadily it trickles");
        RawConnection slow(server.Port(), "127.0.0.7");
        const auto start = Clock::now();
        bool cut = false;
        for (int i = 0; i < 40 && !cut; ++i) cut = !slow.Send("X") || slow.ClosedWithin(milliseconds(200));
        EXPECT_TRUE(cut);
        EXPECT_LT(Clock::now() - start, milliseconds(4000));
    }
    {
        SCOPED_TRACE("an address holds two connections at most");
        RawConnection first(server.Port(), "127.0.0.8"), second(server.Port(), "127.0.0.8");
        ASSERT_TRUE(first.Send("GET /kestrolookupadmin"));
        ASSERT_TRUE(second.Send("GET /kestrolookupadmin"));
        // Refused once the server's workers have taken up both (a third may still come first).
        std::string third;
        EXPECT_TRUE(WaitUntil(
            [&] {
                third = GetFrom(server, "127.0.0.8", daily);
                return third.find("HTTP/1.1 503") != std::string::npos;
            },
            10.0))
            << third;
        EXPECT_NE(third.find("Too many connections"), std::string::npos) << third;
        EXPECT_NE(GetFrom(server, "127.0.0.9", daily).find("<Confirm>Yes</Confirm>"), std::string::npos);
    }
    {
        SCOPED_TRACE("endless headers are refused and the connection closed");
        RawConnection flood(server.Port(), "127.0.0.10");
        ASSERT_TRUE(flood.Send("GET /kestrolookupadmin" + daily + " HTTP/1.1\r\nHost: test\r\n"));
        const std::string headers = [] {
            std::string many;
            for (int i = 0; i < 8192; ++i) many += "X-Filler: abcdefgh\r\n";
            return many;
        }();
        size_t sent = 0;
        while (sent < (256u << 20) && flood.Send(headers)) sent += headers.size();
        EXPECT_LT(sent, 64u << 20);
        std::ifstream status("/proc/" + std::to_string(server.Pid()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) != 0) continue;
            EXPECT_LT(std::stoll(line.substr(6)), 200 * 1024) << line;  // kB
        }
        EXPECT_NE(GetFrom(server, "127.0.0.11", daily).find("<Confirm>Yes</Confirm>"), std::string::npos);
    }
}

}  // namespace
}  // namespace kestro
