// The lookup server's web pages, driven as a browser would: the account's pages, each behind the
// account's password and a session cookie, the statement and searches per day from the charges,
// values shown as text, and the bounds on the messages a user sends; and every page the program
// opens in the browser, with the links of the help pages.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "fixtures/server_rig.h"
#include "fixtures/wait_until.h"
#include "common/settings.h"
#include "server/request_address.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::Fetch;
using testing::LookupServerProcess;
using testing::Tag;
using testing::TempFolder;

// Counts occurrences that don't overlap, because each search resumes after the whole match; for
// example, Count("aaaa", "aa") is 2, not 3.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A browser of one user: keeps the session cookie the pages set.
class Browser {
public:
    explicit Browser(const std::string& base) : client_(base.substr(0, base.find('/', 7))), path_(base.substr(base.find('/', 7))) {
        client_.set_connection_timeout(10);
        client_.set_read_timeout(10);
    }
    // Sends the stored cookie but never reads a Set-Cookie reply, so only Post can start or
    // replace the session.
    httplib::Result Get(const std::string& page) { return client_.Get((path_ + page).c_str(), Headers()); }
    // The login and logout forms go URL-encoded, the message forms as multipart form data.
    // extra: further headers (where the browser says the form was sent from).
    httplib::Result Post(const std::string& page, const httplib::Params& form, const httplib::Headers& extra = {}) {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : form) items.push_back({name, value, "", ""});
        httplib::Headers headers = Headers();
        headers.insert(extra.begin(), extra.end());
        // A form with a "message" field goes as multipart form data. Every other form, such as
        // login, logout or charge, goes URL-encoded.
        auto r = form.count("message") ? client_.Post((path_ + page).c_str(), headers, items)
                                       : client_.Post((path_ + page).c_str(), headers, form);
        // Only a reply that sets a cookie changes the state. lastSetCookie keeps its last value
        // otherwise, so a test reading it expects it to be empty only when no Post has ever set
        // one.
        if (r && r->has_header("Set-Cookie")) {
            const std::string set = r->get_header_value("Set-Cookie");
            // Keeps just "name=value" before the first ';' to send back. The attributes such as
            // HttpOnly stay in lastSetCookie, where the tests check them.
            cookie_ = set.substr(0, set.find(';'));
            lastSetCookie = set;
        }
        return r;
    }
    // A failed request (no result) reads as an empty body. Find checks on that body then see no
    // login form and no statement.
    std::string Body(httplib::Result r) { return r ? r->body : std::string(); }
    std::string lastSetCookie;

private:
    // Until a Post has stored a session cookie, requests go without a Cookie header, as a
    // stranger's would.
    httplib::Headers Headers() const { return cookie_.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", cookie_}}; }
    httplib::Client client_;
    std::string path_;
    std::string cookie_;
};

class AccountPagesTest : public ::testing::Test {
protected:
    // One database and one server process are shared by every test of the suite. Each test opens
    // its own accounts, so the charges and sessions of one test don't show in another.
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        testing::GenerateDemoData(folder_->File("lookup.db"));
        // The first listed postcode gives every test a search that lists addresses and is
        // therefore charged.
        postcode_ = testing::ListedPostcodes(folder_->File("lookup.db"), 1).at(0);
        server_ = new LookupServerProcess(folder_->File("lookup.db"), {"--connections-per-address", "32", "--accounts-per-hour", "100"});
    }
    static void TearDownTestSuite() {
        delete server_;
        delete folder_;
    }

    // A new account with the server's trial credits; its number.
    static std::int32_t NewAccount(const std::string& password, const std::string& contact = "Jo Tester") {
        // Each personal value goes scrambled, as the client program sends it. The account number
        // comes back in the COID tag of the reply.
        RequestAddress a(server_->Base() + "/CreateAccount.aspx?");
        a.Add("SID", 0).Add("DID", 1).Add("em", ScrambledValue("jo@example.com")).Add("ct", ScrambledValue(contact));
        a.Add("p", ScrambledValue(password)).Add("cp", ScrambledValue("Tester Ltd")).Add("l1", ScrambledValue("1 Test Street"));
        a.Add("t", ScrambledValue("Marshby")).Add("la", ScrambledValue("UK"));
        const std::string reply = Fetch(a.Text());
        EXPECT_EQ(Tag(reply, "Confirm"), "Yes") << reply;
        // If the account is refused, the EXPECT above only records the failure. Tag then yields no
        // digits and std::stol throws, which ends the test.
        return static_cast<std::int32_t>(std::stol(Tag(reply, "COID")));
    }
    static std::string Statement(std::int32_t coid) { return "/ReportStatement.aspx?ID=" + std::to_string(coid) + "&DO=1&rep=1"; }
    static std::string Page(const char* file, std::int32_t coid) { return std::string(file) + "?ID=" + std::to_string(coid) + "&DO=1"; }
    static std::string Overview(std::int32_t coid) {
        // The account number is scrambled and then percent-encoded, because the scrambled text
        // goes inside a query string.
        return "/WebAccountLogin.aspx?do=1&id=" + PercentEncode(ScrambledValue(std::to_string(coid)));
    }

    static TempFolder* folder_;
    static LookupServerProcess* server_;
    static std::string postcode_;
};

// Static members of the fixture, set in SetUpTestSuite and released in TearDownTestSuite.
TempFolder* AccountPagesTest::folder_ = nullptr;
LookupServerProcess* AccountPagesTest::server_ = nullptr;
std::string AccountPagesTest::postcode_;

TEST_F(AccountPagesTest, StatementNeedsThePasswordAndListsEachChargeAndPurchase) {
    const std::int32_t coid = NewAccount("page secret");
    for (int i = 0; i < 3; ++i) {
        const std::string reply = Fetch(testing::SearchAddress(server_->Base(), {coid, "page secret"}, postcode_));
        ASSERT_EQ(Tag(reply, "Confirm"), "Yes") << reply;
    }
    // Credits are added by the command-line tool on the database file while the server keeps
    // running. The server must pick them up from the file.
    ASSERT_EQ(testing::RunLookupServerCommand({"--db", folder_->File("lookup.db"), "--add-credits", std::to_string(coid), "50"}).status, 0);

    Browser browser(server_->Base());
    // Before login the statement page offers only the password form. No charge rows or balance may
    // leak.
    const std::string asked = browser.Body(browser.Get(Statement(coid)));
    EXPECT_NE(asked.find("type=\"password\""), std::string::npos) << asked;
    EXPECT_EQ(asked.find("Search charged"), std::string::npos);
    EXPECT_EQ(asked.find("Credits left"), std::string::npos);

    // A wrong password sets no cookie, so the following GET still shows no statement.
    const std::string wrong = browser.Body(browser.Post(Statement(coid), {{"action", "login"}, {"password", "guess"}}));
    EXPECT_NE(wrong.find("Incorrect Password"), std::string::npos) << wrong;
    EXPECT_TRUE(browser.lastSetCookie.empty());
    EXPECT_EQ(browser.Body(browser.Get(Statement(coid))).find("Search charged"), std::string::npos);

    // A correct password answers with a 303 redirect and a session cookie limited to scripts-off,
    // same-site use and 1800 seconds.
    const auto login = browser.Post(Statement(coid), {{"action", "login"}, {"password", "page secret"}});
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 303);
    for (const char* attribute : {"HttpOnly", "SameSite=Strict", "Max-Age=1800"})
        EXPECT_NE(browser.lastSetCookie.find(attribute), std::string::npos) << browser.lastSetCookie;
    // Over plain HTTP a Secure cookie would never come back.
    EXPECT_EQ(browser.lastSetCookie.find("Secure"), std::string::npos) << browser.lastSetCookie;

    // The server counts credits granted meanwhile within a second.
    std::string statement;
    // The statement is polled until the added credits show: 20 trial credits plus 50 bought, less
    // 3 searches, gives 67.
    EXPECT_TRUE(testing::WaitUntil(
        [&] { return (statement = browser.Body(browser.Get(Statement(coid)))).find("Credits left: 67") != std::string::npos; }, 5))
        << statement;
    // Each of the three searches appears as its own row of -1.
    EXPECT_EQ(Count(statement, "<td>Search charged</td><td>-1</td>"), 3u) << statement;
    EXPECT_NE(statement.find("<td>Credits on opening the account</td><td>+20</td>"), std::string::npos);
    EXPECT_NE(statement.find("<td>Credits bought</td><td>+50</td>"), std::string::npos);

    // The usage page sums per day. All three searches fall on one day, so there is exactly one row
    // with the count 3.
    const std::string usage = browser.Body(browser.Get(Page("/ReportUseAge.aspx", coid) + "&rep=1"));
    EXPECT_EQ(Count(usage, "</td><td>3</td></tr>"), 1u) << usage;

    // The session is this account's only; logging out ends it.
    const std::int32_t other = NewAccount("other secret");
    // The session cookie of coid does not open another account's statement; that account still
    // asks for its password.
    EXPECT_NE(browser.Body(browser.Get(Statement(other))).find("type=\"password\""), std::string::npos);
    // After logout the same browser's cookie no longer opens the statement.
    browser.Post(Statement(coid), {{"action", "logout"}});
    EXPECT_EQ(browser.Body(browser.Get(Statement(coid))).find("Search charged"), std::string::npos);
}

TEST_F(AccountPagesTest, AccountValuesAndMessagesAreShownAsText) {
    // The contact name holds a double quote, an ampersand and an apostrophe, so the page must
    // escape all three.
    const std::int32_t coid = NewAccount("safe secret", "Jo \"Bob\" & Co's");
    Browser browser(server_->Base());
    ASSERT_EQ(browser.Post(Overview(coid), {{"action", "login"}, {"password", "safe secret"}})->status, 303);
    // The server takes no "<" or ">" into an account, but an operator may put them in the database.
    sqlite3* db = nullptr;
    // The database is written directly, past the server's own input checks. The busy timeout waits
    // out the server's lock on the file instead of failing at once.
    ASSERT_EQ(sqlite3_open(folder_->File("lookup.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    const std::string update = "UPDATE accounts SET company = '<script>alert(1)</script>' WHERE coid = " + std::to_string(coid);
    EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // The overview is read after the direct update, so it shows the company value as stored.
    const std::string overview = browser.Body(browser.Get(Overview(coid)));
    EXPECT_NE(overview.find("<dd>Jo &quot;Bob&quot; &amp; Co&#39;s</dd>"), std::string::npos) << overview;
    EXPECT_NE(overview.find("<dd>&lt;script&gt;alert(1)&lt;/script&gt;</dd>"), std::string::npos);
    EXPECT_EQ(overview.find("<script>"), std::string::npos);
    // The overview also shows the 20 trial credits of a new account.
    EXPECT_NE(overview.find("<dd>20</dd>"), std::string::npos);

    const std::string page = Page("/SupportQ.aspx", coid);
    // The message goes as multipart because it has a "message" field. The reply echoes it back
    // escaped, never as markup.
    const std::string sent =
        browser.Body(browser.Post(page, {{"action", "send"}, {"message", "<script>alert(1)</script>\nSecond line"}}));
    EXPECT_NE(sent.find("your message has been received"), std::string::npos) << sent;
    EXPECT_NE(sent.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(sent.find("<script>"), std::string::npos);
}

TEST_F(AccountPagesTest, TheChargingOptionChangedOnTheAccountPageComesWithTheNextSearch) {
    const std::int32_t coid = NewAccount("charge secret");
    // Each call is a real search with the account's password. It reads the charging option the
    // server returns with that search.
    const auto searchedOption = [&] {
        return Tag(Fetch(testing::SearchAddress(server_->Base(), {coid, "charge secret"}, postcode_)), "CO_CustomerChargeOption");
    };
    ASSERT_EQ(searchedOption(), "0");

    // A browser without a session cookie gets the password form back, and the option stays 0.
    Browser stranger(server_->Base());
    EXPECT_NE(stranger.Body(stranger.Post(Overview(coid), {{"action", "charge"}, {"option", "2"}})).find("type=\"password\""),
              std::string::npos);
    EXPECT_EQ(searchedOption(), "0");

    Browser browser(server_->Base());
    ASSERT_EQ(browser.Post(Overview(coid), {{"action", "login"}, {"password", "charge secret"}})->status, 303);
    // An option outside the accepted values is answered with an alert, and nothing changes.
    EXPECT_NE(browser.Body(browser.Post(Overview(coid), {{"action", "charge"}, {"option", "7"}})).find("role=\"alert\""),
              std::string::npos);
    EXPECT_EQ(searchedOption(), "0");
    const std::string changed = browser.Body(browser.Post(Overview(coid), {{"action", "charge"}, {"option", "2"}}));
    EXPECT_NE(changed.find("The charging option is changed"), std::string::npos) << changed;
    EXPECT_NE(changed.find("value=\"2\" checked"), std::string::npos) << changed;
    // The option set on the page is the one the very next search returns.
    EXPECT_EQ(searchedOption(), "2");
}

TEST_F(AccountPagesTest, FormsSentFromAnotherSiteAreRefused) {
    const std::int32_t coid = NewAccount("origin secret");
    // The server's own origin is the scheme, host and port of the base address, without the base
    // path.
    const std::string own = server_->Base().substr(0, server_->Base().find('/', 7));
    const struct {
        const char* name;
        httplib::Headers headers;
        bool refused;
    } cases[] = {
        {"another site's origin", {{"Origin", "http://evil.example"}}, true},
        {"this host on another port", {{"Origin", "http://127.0.0.1:1"}}, true},
        {"an opaque origin", {{"Origin", "null"}}, true},
        {"a cross-site fetch", {{"Sec-Fetch-Site", "cross-site"}}, true},
        {"a fetch from a sibling site", {{"Sec-Fetch-Site", "same-site"}}, true},
        {"this server's origin", {{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}, false},
        {"neither header (an older browser)", {}, false},
    };
    // A new Browser for each case, so no cookie from an earlier case can make a refused login look
    // accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Browser browser(server_->Base());
        const auto login = browser.Post(Overview(coid), {{"action", "login"}, {"password", "origin secret"}}, c.headers);
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status, c.refused ? 403 : 303);
        // A refused login must set no cookie at all, not merely return 403.
        EXPECT_EQ(browser.lastSetCookie.empty(), c.refused);
    }

    // Logged in, a change sent from another site's page is not made.
    Browser browser(server_->Base());
    ASSERT_EQ(browser.Post(Overview(coid), {{"action", "login"}, {"password", "origin secret"}})->status, 303);
    // A logged-in session does not help a forged change. The cross-site Origin alone gets 403, and
    // the search below still sees option 0.
    const auto forged = browser.Post(Overview(coid), {{"action", "charge"}, {"option", "2"}}, {{"Origin", "http://evil.example"}});
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    EXPECT_EQ(Tag(Fetch(testing::SearchAddress(server_->Base(), {coid, "origin secret"}, postcode_)), "CO_CustomerChargeOption"),
              "0");
}

TEST_F(AccountPagesTest, APasswordChangeLogsOutEverySessionOfTheAccount) {
    const std::int32_t coid = NewAccount("old secret");
    const std::int32_t other = NewAccount("other secret");
    Browser mine(server_->Base()), again(server_->Base()), theirs(server_->Base());
    ASSERT_EQ(mine.Post(Statement(coid), {{"action", "login"}, {"password", "old secret"}})->status, 303);
    ASSERT_EQ(again.Post(Statement(coid), {{"action", "login"}, {"password", "old secret"}})->status, 303);
    ASSERT_EQ(theirs.Post(Statement(other), {{"action", "login"}, {"password", "other secret"}})->status, 303);
    ASSERT_NE(mine.Body(mine.Get(Statement(coid))).find("Credits left"), std::string::npos);

    // The password is changed through the client request, not through a page. The sessions opened
    // on the pages must still end.
    RequestAddress change(server_->Base() + "/ChangePassword.aspx?");
    change.Add("COID", coid).Add("Ps", ScrambledValue("old secret")).Add("Nw", ScrambledValue("new secret")).Add("DO", 1);
    ASSERT_EQ(Tag(Fetch(change.Text()), "Confirm"), "Yes");
    // Both sessions of coid fall back to the password form.
    for (Browser* b : {&mine, &again}) {
        const std::string page = b->Body(b->Get(Statement(coid)));
        EXPECT_EQ(page.find("Credits left"), std::string::npos) << page;
        EXPECT_NE(page.find("type=\"password\""), std::string::npos) << page;
    }
    // The other account's session, opened before the change, still shows its statement.
    EXPECT_NE(theirs.Body(theirs.Get(Statement(other))).find("Credits left"), std::string::npos);
}

TEST_F(AccountPagesTest, MessagesAreBoundedInLengthAndNumber) {
    const std::int32_t coid = NewAccount("message secret");
    const std::string page = Page("/SugestApp.aspx", coid);

    Browser stranger(server_->Base());
    const std::string refused = stranger.Body(stranger.Post(page, {{"action", "send"}, {"message", "from a stranger"}}));
    EXPECT_NE(refused.find("type=\"password\""), std::string::npos);

    Browser browser(server_->Base());
    ASSERT_EQ(browser.Post(page, {{"action", "login"}, {"password", "message secret"}})->status, 303);
    std::string twoThousandPounds;
    // Each repetition adds two bytes, giving 4000 bytes. The case below expects that text to be
    // kept as 2000 characters, so the bound counts characters, not bytes.
    for (int i = 0; i < 2000; ++i) twoThousandPounds += "\xC2\xA3";
    const struct {
        const char* name;
        std::string message;
        bool kept;
    } cases[] = {
        {"empty", "", false},
        {"blanks only", "  \r\n\t ", false},
        {"a control character", "bell \x07", false},
        {"2001 characters", std::string(2001, 'a'), false},
        {"2000 characters of two bytes each", twoThousandPounds, true},
        {"a short suggestion", "My CRM, by Maker Ltd", true},
    };
    // A kept message shows the receipt. A refused one shows an alert instead, never both.
    for (const auto& c : cases) {
        const std::string body = browser.Body(browser.Post(page, {{"action", "send"}, {"message", c.message}}));
        EXPECT_EQ(body.find("your message has been received") != std::string::npos, c.kept) << c.name << body;
        EXPECT_EQ(body.find("role=\"alert\"") != std::string::npos, !c.kept) << c.name;
    }
    EXPECT_EQ(browser.Body(browser.Get(page)).find("from a stranger"), std::string::npos);

    // Five an hour: two kept above, three more, then refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(browser.Body(browser.Post(page, {{"action", "send"}, {"message", "more " + std::to_string(i)}}))
                      .find("your message has been received"),
                  std::string::npos);
    // The two kept cases above plus three more make five within the hour. The sixth is refused,
    // and its text is not echoed back.
    const std::string sixth = browser.Body(browser.Post(page, {{"action", "send"}, {"message", "one too many"}}));
    EXPECT_NE(sixth.find("in the last hour"), std::string::npos) << sixth;
    EXPECT_EQ(sixth.find("one too many"), std::string::npos);
}

// The path of an address ("http://host:port/a/b?x#f" gives "/a/b?x"), and its fragment.
std::pair<std::string, std::string> PathAndFragment(const std::string& address) {
    // Skips past "//" to the first '/' of the path, so the host and port are dropped.
    std::string path = address.substr(address.find('/', address.find("//") + 2));
    const size_t hash = path.find('#');
    if (hash == std::string::npos) return {path, ""};
    return {path.substr(0, hash), path.substr(hash + 1)};
}

// A relative link of a page at path, resolved ("../help/faq.htm#x" from "/b/manual/index.htm" gives
// "/b/help/faq.htm").
std::string Resolve(const std::string& pagePath, std::string link) {
    // The fragment is dropped first; a link of only "#x" is left empty here.
    link = link.substr(0, link.find('#'));
    std::string folder = pagePath.substr(0, pagePath.rfind('/'));
    // An empty link names the page itself, as a same-page anchor does.
    if (link.empty()) return pagePath;
    // Peels leading "./" and "../". For example, "../help/a.htm" from "/b/manual/i.htm" cuts the
    // folder to "/b" and gives "/b/help/a.htm". link[1] == '/' tells "./" (drop two characters)
    // from "../" (drop three and go up one folder).
    while (link.rfind("./", 0) == 0 || link.rfind("../", 0) == 0) {
        if (link[1] == '/') link = link.substr(2);
        else {
            folder = folder.substr(0, folder.rfind('/'));
            link = link.substr(3);
        }
    }
    return folder + "/" + link;
}

std::string Title(const std::string& html) { return Tag(html, "title"); }

TEST_F(AccountPagesTest, EveryPageTheProgramOpensAnswersWithATitleAndTheHelpLinksLead) {
    testing::ServerRig rig;
    // The client side is set up with a real account, the server as its only address, and the
    // server's base as the maker's web site in the registry.
    rig.identity.COID = NewAccount("help secret");
    rig.identity.CO_Domain_ID = 1;
    rig.addresses.UseOnly(server_->Base());
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "MakerWebSite", server_->Base(), false);
    const std::string hostPort = server_->Base().substr(0, server_->Base().find('/', 7));
    httplib::Client client(hostPort);

    std::vector<std::string> helpPaths;
    for (const char* key : {"dirRights", "DesktopVideo", "AdvSearchhelp", "Terms", "mnuSearch", "RemoteSupport",
                            "ManageAccount", "mnuStatement", "mnuApplication", "OnLineManual", "WebOnLineManual",
                            "HomePage", "FAQ", "mnuTroubleShooting", "Firewall", "Support", "mnuInstOnAnother",
                            "mnuInstallOnLaptop", "mnuSugestApp", "CheckForUpgrades", "UseageReports", "mnuSupportQ"}) {
        SCOPED_TRACE(key);
        // The program's own lookup turns each menu key into the address it would open in the
        // browser.
        const StaticPage page = rig.talk.LookUpStaticPage(key);
        // Every address must lie under this server's base, so the GET below reaches the server
        // under test.
        ASSERT_EQ(page.address.rfind(server_->Base(), 0), 0u) << page.address;
        const auto [path, fragment] = PathAndFragment(page.address);
        const auto reply = client.Get(path.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_FALSE(Title(reply->body).empty());
        // A fragment in the address must name an element id on the page, or the browser would land
        // at the top.
        if (!fragment.empty()) {
            EXPECT_NE(reply->body.find("id=\"" + fragment + "\""), std::string::npos);
        }
        // Pages other than .aspx ones are the static help pages. Their links are followed below.
        if (path.find(".aspx") == std::string::npos) helpPaths.push_back(path);
    }

    // Every link of a help page leads to a page (the home page's are relative to the base path).
    for (const auto& path : helpPaths) {
        const std::string body = client.Get(path.c_str())->body;
        // Scans every href attribute. at + 6 skips the six characters of `href="`, and the value
        // runs to the next quote.
        for (size_t at = body.find("href=\""); at != std::string::npos; at = body.find("href=\"", at + 1)) {
            const std::string link = body.substr(at + 6, body.find('"', at + 6) - at - 6);
            const std::string target = Resolve(path, link);
            const auto reply = client.Get(target.c_str());
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 200) << path << " links to " << link;
            // Links with a fragment must also find that id on the page they lead to.
            const size_t hash = link.find('#');
            if (hash != std::string::npos) {
                EXPECT_NE(reply->body.find("id=\"" + link.substr(hash + 1) + "\""), std::string::npos) << link;
            }
        }
    }
    // The base address itself leads to the home page.
    const auto bare = client.Get(PathAndFragment(server_->Base()).first.c_str());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 308);
    EXPECT_EQ(bare->get_header_value("Location"), PathAndFragment(server_->Base()).first + "/");
}

}  // namespace
}  // namespace kestro
