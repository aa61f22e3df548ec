// The reference lookup server under abuse, started as a process on a loopback port with tight limits:
// how it keeps passwords, what guessing and enumeration get, which writes need a login, which searches
// it refuses, and what idle, slow and oversized clients can hold. Several clients are several loopback
// addresses (127.0.0.2, ...), since the server counts its limits per client address.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "fixtures/wait_until.h"
#include "lookup/reply_rows.h"

namespace kestro {
namespace {

using testing::DemoAccount;
using testing::Fetch;
using testing::LookupServerProcess;
using testing::RawConnection;
using testing::GenerateDemoData;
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
    const DemoAccount demo = GenerateDemoData(db);
    const std::string coid = std::to_string(demo.coid);
    LookupServerProcess server(db, {"--account-failures", "3", "--address-failures", "5"});
    auto refusal = [](const std::string& reply) {
        EXPECT_EQ(Tag(reply, "Confirm"), "No");
        return Tag(reply, "ErrorMessage");
    };
    // A back-off is told in words of its own: not the wrong password at which the program offers to
    // change the one it keeps, but a wait.
    auto isBackOff = [](const std::string& message) {
        return message.find("Incorrect Password") == std::string::npos &&
               message.find("try again later") != std::string::npos;
    };

    // One answer for both, holding what makes the client offer a password change.
    const std::string unknown = refusal(GetFrom(server, "127.0.0.2", ExistingAccount("99999", demo.password)));
    const std::string wrong = refusal(GetFrom(server, "127.0.0.2", ExistingAccount(coid, "guess 1")));
    EXPECT_EQ(unknown, wrong);
    EXPECT_NE(wrong.find("Incorrect Password"), std::string::npos);

    // The account's third failure closes it for a second, from every address, the right password
    // included (a guesser must not learn which guess was right), with the back-off's words.
    refusal(GetFrom(server, "127.0.0.2", ExistingAccount(coid, "guess 2")));
    refusal(GetFrom(server, "127.0.0.2", ExistingAccount(coid, "guess 3")));
    const std::string closed = refusal(GetFrom(server, "127.0.0.3", ExistingAccount(coid, demo.password)));
    EXPECT_TRUE(isBackOff(closed)) << closed;
    // An unknown account backs off alike, so the back-off tells no numbers in use.
    for (int i = 1; i <= 3; ++i) refusal(GetFrom(server, "127.0.0.6", ExistingAccount("99998", "guess " + std::to_string(i))));
    EXPECT_EQ(refusal(GetFrom(server, "127.0.0.6", ExistingAccount("99998", "guess 4"))), closed);
    EXPECT_TRUE(WaitUntil(
        [&] { return Tag(GetFrom(server, "127.0.0.3", ExistingAccount(coid, demo.password)), "Confirm") == "Yes"; }, 30));

    // An address that failed five times (on accounts that don't exist: one person of an office behind
    // one router) still logs in to an account with its right password, and searches; a wrong one from
    // it is told to wait.
    for (int i = 0; i < 5; ++i)
        refusal(GetFrom(server, "127.0.0.4", ExistingAccount(std::to_string(20000 + i), "guess")));
    EXPECT_EQ(Tag(GetFrom(server, "127.0.0.4", ExistingAccount(coid, demo.password)), "Confirm"), "Yes");
    const std::string postcode = testing::ListedPostcodes(db, 1).at(0);
    EXPECT_EQ(Tag(GetFrom(server, "127.0.0.4", SearchAddress("", demo, postcode)), "Confirm"), "Yes");
    const std::string waitFromAddress = refusal(GetFrom(server, "127.0.0.4", ExistingAccount("20099", "guess")));
    EXPECT_TRUE(isBackOff(waitFromAddress)) << waitFromAddress;
    EXPECT_EQ(refusal(GetFrom(server, "127.0.0.5", ExistingAccount("20099", "guess"))), wrong);
}

TEST(LookupServerWrites, DefinitionsNeedThePasswordAndNewAccountsAreLimitedPerAddress) {
    TempFolder folder;
    const std::string db = folder.File("writes.db");
    const DemoAccount demo = GenerateDemoData(db);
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

TEST(LookupServerWrites, DefinitionsSentInAreLimitedPerAccountAndHourAndInAll) {
    TempFolder folder;
    const std::string db = folder.File("quota.db");
    const DemoAccount demo = GenerateDemoData(db);
    LookupServerProcess server(db, {"--definitions-per-hour", "3", "--definitions-kept", "5"});
    // The first request of a definition (its window) or, with de, the second (its key strings).
    auto send = [&](const std::string& coid, const std::string& password, const std::string& name, const char* de) {
        RequestAddress a("/SendDefinition.aspx");
        a.Add("CO", coid).Add("DOID", 1).Add("D", S(name)).Add("Ps", S(password));
        if (de) a.Add("De", S(de));
        else a.Add("W", S("+" + name)).Add("Ti", S("t")).Add("Wt", S("w"));
        return Fetch(server.Base() + a.Text());
    };
    const std::string coid = std::to_string(demo.coid);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Tag(send(coid, demo.password, "CRM " + std::to_string(i), nullptr), "Confirm"), "Yes") << i;
    const std::string fourth = send(coid, demo.password, "CRM 4", nullptr);
    EXPECT_EQ(Tag(fourth, "Confirm"), "No");
    EXPECT_NE(Tag(fourth, "ErrorMessage").find("3 definitions in the last hour"), std::string::npos) << fourth;
    // The second request of a definition sent before completes it, and adds none.
    EXPECT_EQ(Tag(send(coid, demo.password, "CRM 3", "{tab}"), "Confirm"), "Yes");

    // Another account has its own hour, within what the server keeps in all.
    const std::string opened = Fetch(server.Base() + NewAccount("q@example.com", "pw"));
    ASSERT_EQ(Tag(opened, "Confirm"), "Yes") << opened;
    const std::string other = Tag(opened, "COID");
    EXPECT_EQ(Tag(send(other, "pw", "Mail 1", nullptr), "Confirm"), "Yes");
    EXPECT_EQ(Tag(send(other, "pw", "Mail 2", "{enter}"), "Confirm"), "Yes");
    const std::string full = send(other, "pw", "Mail 3", nullptr);
    EXPECT_EQ(Tag(full, "Confirm"), "No");
    EXPECT_NE(Tag(full, "ErrorMessage").find("keeps no more definitions"), std::string::npos) << full;
}

TEST(LookupServerSearches, WordSearchesNeedAWordOfTheIndexAndEverySearchIsBounded) {
    TempFolder folder;
    const std::string db = folder.File("searches.db");
    const DemoAccount demo = GenerateDemoData(db);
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

// The record request of the client: the account number and password scrambled.
std::string RecordOf(const std::string& coid, const std::string& password, const std::string& id) {
    return RequestAddress("/AppQueryGetRecord.aspx").Add("co", S(coid)).Add("ps", S(password)).Add("id", id).Text();
}

// The ids of the rows a search reply lists.
std::vector<std::string> ListedIds(const std::string& reply) {
    const auto rows = ReadReplyRows(Tag(reply, "AddressData"));
    std::vector<std::string> ids;
    for (size_t i = 0; i < rows.rows.size(); ++i) ids.emplace_back(rows.rows.id(i));
    return ids;
}

TEST(LookupServerRecords, AnAccountFetchesTheRowsItPaidForAndNoOthersForAWhile) {
    TempFolder folder;
    const std::string db = folder.File("records.db");
    const DemoAccount demo = GenerateDemoData(db);
    const std::string coid = std::to_string(demo.coid);
    std::istringstream listed(testing::RunLookupServer({"--db", db, "--list-postcodes", "23"}));
    std::vector<std::string> postcodes;
    for (std::string line; std::getline(listed, line);) postcodes.push_back(line);
    ASSERT_EQ(postcodes.size(), 23u);
    // One in the middle of the data, whose neighbours are addresses of other postcodes.
    const std::string& searched = postcodes[10];
    LookupServerProcess server(db, {"--record-seconds", "3"});
    auto get = [&](const std::string& pathAndQuery) { return Fetch(server.Base() + pathAndQuery); };
    const std::string unknown = Tag(get(RecordOf(coid, demo.password, "999999999")), "ErrorMessage");
    ASSERT_NE(unknown.find("not found"), std::string::npos);
    auto refused = [&](const std::string& reply) {
        EXPECT_EQ(Tag(reply, "Confirm"), "No");
        EXPECT_EQ(Tag(reply, "ErrorMessage"), unknown) << reply;
        EXPECT_EQ(reply.find("<record>"), std::string::npos);
    };

    const std::string search = get(SearchAddress("", demo, searched));
    ASSERT_EQ(Tag(search, "Charged"), "1");
    const auto ids = ListedIds(search);
    ASSERT_FALSE(ids.empty());
    std::vector<std::string> records;
    for (const auto& id : ids) {
        records.push_back(Tag(get(RecordOf(coid, demo.password, id)), "record"));
        EXPECT_EQ(Tag(records.back(), "postcode"), searched) << id;
    }
    // A postcode's addresses are numbered in a row, after and before those of other postcodes.
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end(), [](const auto& a, const auto& b) {
        return std::stoll(a) < std::stoll(b);
    });
    struct Case {
        const char* name;
        std::string id;
    };
    const Case unpaid[] = {
        {"the address numbered before the listed ones", std::to_string(std::stoll(*low) - 1)},
        {"the address numbered after them", std::to_string(std::stoll(*high) + 1)},
        {"a US address of a listed number", "US" + *low},
        {"no id", ""},
    };
    for (const auto& c : unpaid) {
        SCOPED_TRACE(c.name);
        refused(get(RecordOf(coid, demo.password, c.id)));
    }

    // Another account gets the rows of its own search, not those of the demo account's (nor the demo
    // account its); once its credits are spent, a search lists nothing and opens nothing.
    const std::string opened = get(NewAccount("r@example.com", "pw"));
    ASSERT_EQ(Tag(opened, "Confirm"), "Yes") << opened;
    const DemoAccount other{std::stoi(Tag(opened, "COID")), "pw"};
    const std::string otherCoid = Tag(opened, "COID");
    const auto otherIds = ListedIds(get(SearchAddress("", other, postcodes[0])));
    const auto otherSearchedAt = Clock::now();
    ASSERT_FALSE(otherIds.empty());
    EXPECT_EQ(Tag(get(RecordOf(otherCoid, "pw", otherIds.front())), "Confirm"), "Yes");
    refused(get(RecordOf(coid, demo.password, otherIds.front())));
    refused(get(RecordOf(otherCoid, "pw", ids.front())));
    for (size_t i = 1; i < postcodes.size(); ++i) {
        if (i != 10 && Tag(get(SearchAddress("", other, postcodes[i])), "CreditsLeft") == "0") break;
    }
    const std::string spent = get(SearchAddress("", other, searched));
    ASSERT_EQ(Tag(spent, "CreditsLeft"), "0") << spent;
    EXPECT_TRUE(ListedIds(spent).empty());
    refused(get(RecordOf(otherCoid, "pw", ids.front())));

    // The addresses an advanced search lists (on a street of the searched postcode, across its
    // county) are fetched too.
    const std::string& first = records.front();
    const std::string line1 = Tag(first, "line1");
    const std::string advanced = get(RequestAddress("/xmlservice/SearchForAddressAdv.aspx")
                                         .Add("coid", demo.coid)
                                         .Add("ps", demo.password)
                                         .Add("street", line1.substr(line1.find(' ') + 1, 3) + "*")
                                         .Add("county", Tag(first, "county"))
                                         .Text());
    std::string beyond;  // a listed address of another postcode
    for (std::string rest = Tag(advanced, "records"); beyond.empty() && rest.find("<id>") != std::string::npos;) {
        const std::string id = Tag(rest, "id");
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) beyond = id;
        rest = rest.substr(rest.find("</id>") + 5);
    }
    ASSERT_FALSE(beyond.empty()) << advanced;
    EXPECT_EQ(Tag(get(RecordOf(coid, demo.password, beyond)), "Confirm"), "Yes");

    // Past the time allowed, a search's rows are refused like any other.
    std::this_thread::sleep_until(otherSearchedAt + milliseconds(3200));
    refused(get(RecordOf(otherCoid, "pw", otherIds.front())));
}

TEST(LookupServerConnections, IdleSlowAndOversizedClientsCannotHoldTheServer) {
    TempFolder folder;
    const std::string db = folder.File("connections.db");
    GenerateDemoData(db);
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
        // Both answered and kept open: the server holds them from now until their idle time ends,
        // which is longer than the wait below however slowly the machine runs. (Connections that never
        // finish a request are cut at the request time, which a loaded machine could reach before its
        // workers took both up.)
        ASSERT_TRUE(first.Get(daily));
        ASSERT_NE(first.Reply().find("<Confirm>Yes</Confirm>"), std::string::npos);
        ASSERT_TRUE(second.Get(daily));
        ASSERT_NE(second.Reply().find("<Confirm>Yes</Confirm>"), std::string::npos);
        // Refused while the server holds both (a third may still come first).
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

TEST(LookupServerConnections, FewConnectionsWaitForAWorkerAndTheirTimeRunsFromTheAccept) {
    TempFolder folder;
    const std::string db = folder.File("waiting.db");
    GenerateDemoData(db);
    LookupServerProcess server(db, {"--threads", "2", "--waiting-connections", "2", "--request-seconds", "2",
                                    "--connections-per-address", "32"});

    // Six slow senders at once: two workers take two, two more wait, and the rest are refused at once
    // (the first always finds a worker; which others are refused depends on how soon the workers take
    // theirs, so at least two are).
    std::vector<std::unique_ptr<RawConnection>> slow;
    const auto start = Clock::now();
    for (int i = 0; i < 6; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.Port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->Send("GET /kestrolookupadmin"));
    }
    auto left = [](Clock::time_point until) {
        return std::chrono::duration_cast<milliseconds>(until - Clock::now());
    };
    std::vector<bool> refused;
    for (auto& c : slow) {
        const std::string reply = c->Reply(left(start + milliseconds(1000)));
        refused.push_back(!reply.empty());
        if (reply.empty()) continue;
        EXPECT_NE(reply.find("HTTP/1.1 503"), std::string::npos) << reply;
        EXPECT_NE(reply.find("The server is busy"), std::string::npos) << reply;
    }
    EXPECT_FALSE(refused[0]);
    EXPECT_GE(std::count(refused.begin(), refused.end(), true), 2);

    // The ones waiting get no time of their own when a worker takes them: every one is closed within
    // the request time of its accept (not twice that).
    for (size_t i = 0; i < slow.size(); ++i) {
        SCOPED_TRACE(i);
        if (!refused[i]) {
            EXPECT_TRUE(slow[i]->ClosedWithin(left(start + milliseconds(3000))));
        }
    }
    EXPECT_NE(GetFrom(server, "127.0.0.3", "/AppUpdateDailyTotals.aspx").find("<Confirm>Yes</Confirm>"),
              std::string::npos);
}

}  // namespace
}  // namespace kestro
