// The lookup server's books under load and faults: searches that race for an account's last credits
// never list more addresses than it had credits, and a server killed in the middle of a burst of charged
// searches leaves sound files whose books agree with the answers its clients received: every search
// answered with addresses is charged; a charged search whose answer the kill lost is the one difference.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"

namespace kestro {
namespace {

using testing::DemoAccount;
using testing::Fetch;
using testing::GenerateDemoData;
using testing::ListedPostcodes;
using testing::LookupServerProcess;
using testing::RawConnection;
using testing::RunLookupServer;
using testing::RunLookupServerCommand;
using testing::SearchAddress;
using testing::Tag;
using testing::TempFolder;

// Room for every connection of these tests at once, all from 127.0.0.1.
const std::vector<std::string> kRoomy = {"--connections-per-address", "64", "--waiting-connections", "64"};

std::int64_t Number(const std::string& text) { return text.empty() ? -1 : std::stoll(text); }

// Sets the account's credits left to n (with no server running on the database).
void SetCredits(const std::string& db, const DemoAccount& account, std::int64_t n) {
    const auto left = RunLookupServerCommand({"--db", db, "--credits", std::to_string(account.coid)});
    ASSERT_EQ(left.status, 0) << left.err;
    const auto set = RunLookupServerCommand(
        {"--db", db, "--add-credits", std::to_string(account.coid), std::to_string(n - std::stoll(left.out))});
    ASSERT_EQ(set.status, 0) << set.err;
    ASSERT_EQ(Number(set.out), n);
}

// The path and query of a search request, as RawConnection::Get takes it.
std::string SearchPath(const DemoAccount& account, const std::string& text) {
    const std::string url = SearchAddress("http://server/kestrolookupadmin", account, text);
    return url.substr(std::string("http://server/kestrolookupadmin").size());
}

int Records(const std::string& reply) {
    int n = 0;
    for (size_t at = reply.find("<record>"); at != std::string::npos; at = reply.find("<record>", at + 1)) ++n;
    return n;
}

// What the books of the database hold for the account, read through SQLite with no server running.
struct Books {
    std::string integrity;         // PRAGMA integrity_check of the database, then of the charge book
    std::int64_t granted = -1;     // accounts.credits
    std::int64_t spent = -1;       // the book's running total
    std::int64_t chargedRows = -1;  // the sum of the book's charge entries
};

std::string IntegrityCheck(sqlite3* db, const char* schema) {
    std::string result;
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("PRAGMA ") + schema + ".integrity_check";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    while (sqlite3_step(s) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return result;
}

std::int64_t Single(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

Books ReadBooks(const std::string& path, const DemoAccount& account) {
    Books books;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        books.integrity = "cannot open " + path;
        sqlite3_close(db);
        return books;
    }
    const std::string attach = "ATTACH DATABASE '" + path + "-charges' AS book";
    sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
    books.integrity = IntegrityCheck(db, "main") + " " + IntegrityCheck(db, "book");
    const std::string coid = std::to_string(account.coid);
    books.granted = Single(db, "SELECT credits FROM main.accounts WHERE coid = " + coid);
    books.spent = Single(db, "SELECT coalesce(sum(credits), 0) FROM book.spent WHERE coid = " + coid);
    books.chargedRows = Single(db, "SELECT coalesce(sum(credits), 0) FROM book.charges WHERE coid = " + coid);
    sqlite3_close(db);
    return books;
}

// Holds threads until all have come, then lets them go together.
class StartLine {
public:
    explicit StartLine(int count) : left_(count) {}
    void Arrive() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (--left_ == 0) go_.notify_all();
        go_.wait(lock, [this] { return left_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable go_;
    int left_;
};

TEST(LookupServerBooks, FiftySearchesAtOnceListAddressesOnlyForTheTwentyCreditsLeft) {
    TempFolder folder;
    const std::string db = folder.File("race.db");
    const DemoAccount demo = GenerateDemoData(db);
    const std::string pc = ListedPostcodes(db, 1).at(0);
    constexpr int kCredits = 20, kSearches = 50;
    SetCredits(db, demo, kCredits);
    LookupServerProcess server(db, kRoomy);

    std::vector<std::string> replies(kSearches);
    StartLine line(kSearches);
    std::vector<std::thread> searchers;
    for (int i = 0; i < kSearches; ++i) {
        searchers.emplace_back([&, i] {
            // Released together, each on a connection of its own. (Connected before the start, a
            // connection kept idle for a second while others wait for a worker is closed by design.)
            line.Arrive();
            RawConnection c(server.Port());
            if (!c.Connected()) replies[i] = "(not connected)";
            else if (!c.Get(SearchPath(demo, pc))) replies[i] = "(not sent)";
            else replies[i] = c.Reply();
            if (replies[i].empty()) replies[i] = c.ClosedWithin(std::chrono::milliseconds(0)) ? "(closed)" : "(no reply)";
        });
    }
    for (auto& t : searchers) t.join();

    int listed = 0, refused = 0;
    for (int i = 0; i < kSearches; ++i) {
        const std::string& r = replies[i];
        ASSERT_EQ(Tag(r, "Confirm"), "Yes") << "search " << i << ": " << r;
        if (Records(r) > 0) {
            ++listed;
            EXPECT_EQ(Tag(r, "Charged"), "1") << r;
            EXPECT_GE(Number(Tag(r, "CreditsLeft")), 0) << r;
        } else {
            ++refused;
            EXPECT_EQ(Tag(r, "Charged"), "0") << r;
            EXPECT_EQ(Tag(r, "CreditsLeft"), "0") << r;
            EXPECT_EQ(Tag(r, "Credits_Display_Text"), "No lookup credits left") << r;
        }
    }
    EXPECT_EQ(listed, kCredits);
    EXPECT_EQ(refused, kSearches - kCredits);
    EXPECT_EQ(Tag(Fetch(SearchAddress(server.Base(), demo, pc)), "CreditsLeft"), "0");

    server.Kill(SIGTERM);
    const Books books = ReadBooks(db, demo);
    EXPECT_EQ(books.integrity, "ok ok");
    EXPECT_EQ(books.granted - books.spent, 0);
    EXPECT_EQ(books.chargedRows, books.spent);
}

TEST(LookupServerBooks, AKillInABurstOfSearchesLeavesSoundBooksThatChargeEveryAnswer) {
    TempFolder folder;
    const std::string db = folder.File("burst.db");
    const DemoAccount demo = GenerateDemoData(db);
    const std::string pc = ListedPostcodes(db, 1).at(0);
    SetCredits(db, demo, 100000);
    const Books before = ReadBooks(db, demo);
    ASSERT_EQ(before.integrity, "ok ok");
    const std::int64_t creditsBefore = before.granted - before.spent;

    constexpr int kConnections = 6, kAnsweredBeforeKill = 300;
    std::atomic<int> answered{0};  // replies that listed addresses
    std::atomic<int> cutOff{0};    // requests sent that got no whole reply
    std::atomic<int> unlisted{0};  // whole replies without addresses (there should be none)
    const auto start = std::chrono::steady_clock::now();
    {
        LookupServerProcess server(db, kRoomy);
        const std::string port = server.Port(), path = SearchPath(demo, pc);
        std::vector<std::thread> clients;
        for (int t = 0; t < kConnections; ++t) {
            clients.emplace_back([&] {
                for (;;) {
                    RawConnection c(port);
                    if (!c.Connected()) return;  // the server is gone: nothing more was sent
                    if (!c.Get(path)) {
                        ++cutOff;
                        return;
                    }
                    const std::string reply = c.Reply(std::chrono::seconds(5));
                    if (reply.find("</Reply>") == std::string::npos) {
                        ++cutOff;
                        return;
                    }
                    if (Records(reply) > 0 && Tag(reply, "Charged") == "1")
                        ++answered;
                    else
                        ++unlisted;
                }
            });
        }
        while (answered < kAnsweredBeforeKill && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.Kill(SIGKILL);
        for (auto& t : clients) t.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_GE(answered.load(), kAnsweredBeforeKill);
    EXPECT_EQ(unlisted.load(), 0);

    // Restarted on the same files: it counts every charge of the killed one.
    std::int64_t creditsSeen = -1;
    {
        LookupServerProcess again(db, kRoomy);
        creditsSeen = Number(Tag(Fetch(SearchAddress(again.Base(), demo, "ZZ9 9ZZ")), "CreditsLeft"));
        again.Kill(SIGTERM);
    }
    const Books after = ReadBooks(db, demo);
    EXPECT_EQ(after.integrity, "ok ok");
    EXPECT_EQ(after.granted, before.granted);
    EXPECT_EQ(after.chargedRows - before.chargedRows, after.spent - before.spent);
    const std::int64_t charged = after.spent - before.spent;
    EXPECT_EQ(creditsSeen, creditsBefore - charged);
    // Every answer charged; a charge without an answer only for a request the kill cut off.
    EXPECT_GE(charged, answered.load());
    EXPECT_LE(charged, answered.load() + cutOff.load());
    std::printf("killed after %.2f s: %d answered with addresses, %lld charged, %lld replies lost, %d requests cut "
                "off\n",
                seconds, answered.load(), static_cast<long long>(charged),
                static_cast<long long>(charged - answered), cutOff.load());
}

}  // namespace
}  // namespace kestro
