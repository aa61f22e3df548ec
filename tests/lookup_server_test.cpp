// The reference lookup server, started as a process on a loopback port over small generated data and
// driven through the program's own client code: searches and records, the charging and password
// rules, the account and definition requests, the lookup lists and the advanced search, malformed
// requests, concurrent requests, a kill in the middle of writes and a stop; and what the server
// refuses to start with: a port in use, a wrong option value, a database file it can't use.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "advsearch/advsearch_timer_ids.h"
#include "advsearch/lookup_lists.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "fixtures/server_rig.h"
#include "fixtures/wait_until.h"
#include "lookup/querydata.h"
#include "lookup/reply_rows.h"
#include "platform/fake/fake_window_timers.h"
#include "server/request_address.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::DemoAccount;
using testing::Fetch;
using testing::Lines;
using testing::ListedPostcodes;
using testing::LookupServerProcess;
using testing::GenerateDemoData;
using testing::ReadDemoAccount;
using testing::SearchAddress;
using testing::Tag;
using testing::RunLookupServer;
using testing::RunLookupServerCommand;
using testing::TempFolder;
using testing::ToolRun;
using testing::WaitUntil;

// The user cancels the change-password dialog.
class CancelledPasswordChange : public ChangePasswordStep {
public:
    bool ChangePassword() override { return false; }
};

bool Digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// "CB1 2AB", "B12 3CD", "SW1 4EF": letters, digits, a blank, a digit and two letters.
bool LooksLikePostcode(const std::string& s) {
    const size_t blank = s.find(' ');
    if (blank == std::string::npos || s.size() != blank + 4) return false;
    const std::string out = s.substr(0, blank);
    const size_t digits = out.find_first_of("0123456789");
    return digits >= 1 && digits <= 2 && out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == digits &&
           Digits(out.substr(digits)) && Digits(s.substr(blank + 1, 1)) &&
           s.substr(blank + 2).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
}

// The client side: the program's own session over fakes for files and registry, with the real
// transport and the installed-definitions store.
struct ClientRig {
    ProgramState state;
    FakeFileSystem files;
    FakeRegistry registry;
    StdClock clock;
    FakeSystemInfo system;
    HttplibClient http;
    testing::ScriptedUi ui;
    Session session{state, {files, registry, clock, system, http, ui}};
    Transport& transport = session.transport;
    ServerAddresses& addresses = session.addresses;
    ServerLink& link = session.link;
    IdentityClass& identity = session.identity;
    TalkToServerClass& talk = session.talk;
    CancelledPasswordChange passwordChange;
    bool succeeded = false;

    ClientRig(const std::string& base, std::int32_t coid, const std::string& password) {
        state.InstallPath = "C:\\Kestro";
        addresses.UseOnly(base);
        transport.TimeoutSeconds = 10;
        session.definitions.DefinitionsVersion = 1.0004;  // the served set: nothing to download
        identity.COID = coid;
        identity.CO_Password = password;
        identity.CO_COUNTRY = "UK";
        identity.CO_Domain_ID = 1;
    }

    Querydata Search(const std::string& text, QueryOptions options = {}) {
        Querydata q;
        q.Postcode = text;
        q.Country = "UK";
        QueryServices services_ = session.Query(passwordChange, options);
        std::string password = identity.CO_Password;
        std::int32_t account = identity.COID;
        q.Run(services_, "tester", password, account, nullptr, false, succeeded);
        return q;
    }

    std::string Get(const std::string& address) { return transport.GetURL(address, state.InstallPath); }

    // The full record of a listed row, as the record request asks for it.
    std::string Record(const std::string& id, bool extras) {
        RequestAddress a(addresses.BaseAddress() + "/AppQueryGetRecord.aspx");
        a.Add("co", ScrambledValue(std::to_string(identity.COID))).Add("ps", ScrambledValue(identity.CO_Password));
        a.Add("us", ScrambledValue("tester")).Add("ap", 4).Add("cu", "UK").Add("sv", "3.01").Add("ho", "");
        a.Add("ex", extras ? "PZ" : "").Add("id", id);
        return GetBetweenTags("<record>", Get(a.Text()), "</record>");
    }
};

class LookupServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        demo_ = GenerateDemoData(folder_->File("lookup.db"));  // generated here
        postcodes_ = ListedPostcodes(folder_->File("lookup.db"), 5);
        // Every request of these tests comes from one address, eight at once in the concurrency test.
        server_ = new LookupServerProcess(folder_->File("lookup.db"), {"--connections-per-address", "32"});
    }
    static void TearDownTestSuite() {
        delete server_;
        delete folder_;
    }

    ClientRig Demo() { return ClientRig(server_->Base(), demo_.coid, demo_.password); }

    // A new account opened through the client, with the server's trial credits.
    // (Held by pointer: a session stays where it was made.)
    std::unique_ptr<ClientRig> NewAccount(const std::string& password) {
        auto made = std::make_unique<ClientRig>(server_->Base(), 0, password);
        ClientRig& rig = *made;
        rig.identity.CO_e_mail_address = "new@example.com";
        rig.identity.CO_Contact_Name = "Jo Tester";
        rig.identity.CO_COMPANY = "Tester & Sons";
        rig.identity.CO_LINE1 = "1 Test Street";
        rig.identity.CO_TOWN = "Marshby";
        rig.identity.CO_POSTCODE = "CB1 1AA";
        EXPECT_TRUE(rig.identity.CreateNewAccount(0, rig.link));
        EXPECT_GT(rig.identity.COID, demo_.coid);
        return made;
    }

    static TempFolder* folder_;
    static LookupServerProcess* server_;
    static DemoAccount demo_;
    static std::vector<std::string> postcodes_;
};

TempFolder* LookupServerTest::folder_ = nullptr;
LookupServerProcess* LookupServerTest::server_ = nullptr;
DemoAccount LookupServerTest::demo_;
std::vector<std::string> LookupServerTest::postcodes_;

TEST_F(LookupServerTest, OneShotCommandsPrintTheDemoAccountAndPostcodesOfTheSameGeneratedData) {
    EXPECT_GT(demo_.coid, 0);
    EXPECT_FALSE(demo_.password.empty());
    ASSERT_EQ(postcodes_.size(), 5u);
    for (const auto& p : postcodes_) EXPECT_TRUE(LooksLikePostcode(p)) << p;

    // Generated again elsewhere with the same size and seed: the same account and postcodes, but a
    // password of its own (drawn at random, not from the seed).
    TempFolder other;
    const DemoAccount again = GenerateDemoData(other.File("again.db"));
    EXPECT_EQ(again.coid, demo_.coid);
    EXPECT_NE(again.password, demo_.password);
    EXPECT_EQ(again.password.size(), 12u);
    EXPECT_EQ(ListedPostcodes(other.File("again.db"), 5), postcodes_);
}

// --list-postcodes lists UK postcodes only, --list-zips US ZIP codes only, each spread over the
// data, each code once; a ZIP code listed is one a search finds addresses for.
TEST_F(LookupServerTest, PostcodesAndZipCodesAreListedApart) {
    const std::string db = folder_->File("lookup.db");
    const std::vector<std::string> postcodes = ListedPostcodes(db, 1000);
    EXPECT_EQ(postcodes.size(), 250u);  // every postcode of the small data, and no more
    for (const auto& p : postcodes) EXPECT_TRUE(LooksLikePostcode(p)) << p;

    const std::vector<std::string> zips = Lines(RunLookupServer({"--db", db, "--list-zips", "1000"}));
    ASSERT_GE(zips.size(), 2u);
    for (const auto& z : zips) EXPECT_TRUE(z.size() == 5 && Digits(z)) << z;
    EXPECT_TRUE(std::is_sorted(zips.begin(), zips.end()));
    EXPECT_EQ(std::adjacent_find(zips.begin(), zips.end()), zips.end());  // each once

    const std::vector<std::string> two = Lines(RunLookupServer({"--db", db, "--list-zips", "2"}));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], zips.front());
    EXPECT_EQ(two[1], zips[zips.size() / 2]);  // spread over the data, not the first two
    EXPECT_EQ(RunLookupServer({"--db", db, "--list-zips", "0"}), "");

    ClientRig rig = Demo();
    const auto rows = ReadReplyRows(rig.Search(two[1]).AddressData);
    ASSERT_GT(rows.rows.size(), 0u);
    EXPECT_NE(rows.rows.Line(0).find(two[1] + "-"), std::string::npos) << rows.rows.Line(0);
}

TEST_F(LookupServerTest, EachSearchFormListsItsAddressesAndChargesOneCredit) {
    ClientRig rig = Demo();
    const std::string pc = postcodes_[1];
    const std::string outward = pc.substr(0, pc.find(' '));
    std::string compactLower;
    for (char c : pc)
        if (c != ' ') compactLower += LowerAsciiChar(c);
    // Words of an address: the street and town of the first row of the postcode.
    const auto first = ReadReplyRows(rig.Search(pc).AddressData);
    ASSERT_GT(first.rows.size(), 0u);
    const std::string firstRecord = rig.Record(std::string(first.rows.id(0)), false);
    const std::string street = Tag(firstRecord, "line1").substr(Tag(firstRecord, "line1").find(' ') + 1);
    const std::string town = Tag(firstRecord, "town");

    struct Case {
        const char* name;
        std::string text;
        std::string everyLineHas;  // "" = nothing listed
    };
    const Case cases[] = {
        {"postcode with its blank", pc, pc},
        {"postcode in lower case without its blank", compactLower, pc},
        {"outward code alone", outward, outward + " "},
        {"sector: outward code, blank and digit", pc.substr(0, pc.find(' ') + 2), pc.substr(0, pc.find(' ') + 2)},
        {"words of street and town", street + " " + town, town},
        {"US ZIP code", "10000", "10000-"},
        {"unknown postcode", "ZZ9 9ZZ", ""},
        {"words that match nothing", "qqqq zzzz", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t before = rig.Search("ZZ9 9ZZ").CreditsLeft;  // lists nothing, costs nothing
        Querydata q = rig.Search(c.text);
        EXPECT_TRUE(rig.succeeded);
        const auto rows = ReadReplyRows(q.AddressData);
        if (c.everyLineHas.empty()) {
            EXPECT_EQ(rows.rows.size(), 0u);
            EXPECT_NE(q.Charged, "1");
            EXPECT_EQ(q.CreditsLeft, before);
            continue;
        }
        ASSERT_GT(rows.rows.size(), 0u);
        EXPECT_LE(rows.rows.size(), 2500u);
        for (size_t i = 0; i < rows.rows.size(); ++i)
            EXPECT_NE(rows.rows.Line(i).find(c.everyLineHas), std::string::npos) << rows.rows.Line(i);
        EXPECT_EQ(q.Charged, "1");
        EXPECT_EQ(q.CreditsLeft, before - 1);
    }
}

// The word index only narrows down the postcode units to read; the rows listed, and their order, must
// be those of reading every address. Queries made of words of real addresses (streets, towns,
// organisations, house names, prefixes and wildcards), both search stages and words found nowhere.
TEST_F(LookupServerTest, WordSearchesThroughTheIndexListTheRowsOfReadingEveryAddress) {
    LookupServerProcess scanning(folder_->File("lookup.db"), {"--scan-words"});
    ClientRig indexed = Demo();
    ClientRig scanned(scanning.Base(), demo_.coid, demo_.password);

    std::vector<std::string> queries = {"ltd", "& co", "e", "p*k drive", "1*", "*ton", "12 the", "qqqq", "st."};
    for (const auto& pc : postcodes_) {
        const auto rows = ReadReplyRows(indexed.Search(pc).AddressData).rows;
        for (size_t i = 0; i < rows.size(); i += 5) {
            const std::string record = indexed.Record(std::string(rows.id(i)), false);
            const std::string org = Tag(record, "organisation"), line1 = Tag(record, "line1"), town = Tag(record, "town");
            const std::string firstWord = line1.substr(0, line1.find(' '));
            queries.push_back(line1);
            queries.push_back(line1 + " " + town);
            queries.push_back(line1.substr(0, 3) + "*" + " " + town.substr(0, 2));
            if (firstWord.find_first_not_of("0123456789") == std::string::npos)
                queries.push_back(firstWord + " " + line1.substr(line1.find(' ') + 1, 3));
            if (!org.empty()) {
                queries.push_back(org);
                queries.push_back(org.substr(0, org.find(' ')) + " " + town);
                queries.push_back(org.substr(org.rfind(' ') + 1) + " " + line1.substr(line1.rfind(' ') + 1));
            }
        }
    }
    auto listed = [](ClientRig& rig, const std::string& text) {
        const auto rows = ReadReplyRows(rig.Search(text).AddressData).rows;
        std::vector<std::string> lines;
        for (size_t i = 0; i < rows.size(); ++i) lines.push_back(std::string(rows.id(i)) + " " + std::string(rows.Line(i)));
        return lines;
    };
    size_t found = 0;
    for (const auto& q : queries) {
        SCOPED_TRACE(q);
        const auto expected = listed(scanned, q);
        EXPECT_EQ(listed(indexed, q), expected);
        found += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(found, queries.size() / 2);  // the table mostly finds addresses
}

TEST_F(LookupServerTest, PostcodeWithAHouseNumberListsThatPremise) {
    ClientRig rig = Demo();
    const std::string pc = postcodes_[2];
    const auto all = ReadReplyRows(rig.Search(pc).AddressData);
    ASSERT_GT(all.rows.size(), 1u);
    // The last row's premise: its line 1 up to the first blank (a house number or the first word of a name).
    const std::string line1 = Tag(rig.Record(std::string(all.rows.id(all.rows.size() - 1)), false), "line1");
    const std::string premise = line1.substr(0, line1.find(' '));
    const auto some = ReadReplyRows(rig.Search(pc + "," + premise).AddressData);
    ASSERT_GT(some.rows.size(), 0u);
    EXPECT_LT(some.rows.size(), all.rows.size());
    for (size_t i = 0; i < some.rows.size(); ++i)
        EXPECT_NE(some.rows.Line(i).find(premise), std::string::npos) << some.rows.Line(i);
}

TEST_F(LookupServerTest, ThoroughfareFormAnswersOneBarSeparatedResult) {
    ClientRig rig = Demo();
    QueryOptions options;
    options.Thoroughfare = true;
    options.ExtraDataFlag = true;
    Querydata q = rig.Search(postcodes_[0], options);
    EXPECT_TRUE(rig.succeeded);
    const auto rows = ReadReplyRows(q.AddressData);
    EXPECT_EQ(rows.rows.size(), 0u);
    ASSERT_TRUE(rows.thoroughfare.has_value());
    std::vector<std::string> fields;
    std::stringstream line(rows.thoroughfare->Line);
    for (std::string f; std::getline(line, f, '|');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 7u);  // line 1 to 3, town, county, postcode, country
    EXPECT_FALSE(fields[0].empty());
    EXPECT_EQ(fields[5], postcodes_[0]);
    EXPECT_EQ(q.Charged, "1");
}

TEST_F(LookupServerTest, ListedIdsFetchWholeRecordsWithExtrasOnlyWhenAskedFor) {
    ClientRig rig = Demo();
    const auto uk = ReadReplyRows(rig.Search(postcodes_[3]).AddressData);
    ASSERT_GT(uk.rows.size(), 0u);
    const std::string plain = rig.Record(std::string(uk.rows.id(0)), false);
    EXPECT_EQ(Tag(plain, "postcode"), postcodes_[3]);
    EXPECT_FALSE(Tag(plain, "line1").empty());
    EXPECT_FALSE(Tag(plain, "town").empty());
    EXPECT_FALSE(Tag(plain, "county").empty());
    EXPECT_EQ(Tag(plain, "country"), "United Kingdom");
    EXPECT_EQ(plain.find("<PZ_mailsort>"), std::string::npos);
    const std::string extras = rig.Record(std::string(uk.rows.id(0)), true);
    EXPECT_EQ(Tag(extras, "PZ_mailsort").size(), 5u);
    EXPECT_FALSE(Tag(extras, "PZ_latitude_WGS84").empty());
    EXPECT_FALSE(Tag(extras, "PZ_GeoDistanceToHomePostcode").empty());

    const auto us = ReadReplyRows(rig.Search("10000").AddressData);
    ASSERT_GT(us.rows.size(), 0u);
    const std::string record = rig.Record(std::string(us.rows.id(0)), false);
    EXPECT_FALSE(GetBetweenTags("city=\"", record, "\"").empty());
    EXPECT_EQ(GetBetweenTags("state=\"", record, "\""), "NY");
    const std::string zip4 = GetBetweenTags("zip4=\"", record, "\"");
    EXPECT_TRUE(zip4.size() == 10 && zip4.compare(0, 6, "10000-") == 0 && Digits(zip4.substr(6))) << zip4;

    // A ZIP+4 lists the addresses of that block only.
    const auto block = ReadReplyRows(rig.Search(zip4).AddressData);
    ASSERT_GT(block.rows.size(), 0u);
    for (size_t i = 0; i < block.rows.size(); ++i) EXPECT_NE(block.rows.Line(i).find(zip4), std::string::npos);

    EXPECT_EQ(rig.Record("999999999", false), "");  // an unknown id: no record

    // FZ after the country asks for the extra fields in the search reply's rows too.
    QueryOptions extraFields;
    extraFields.ExtraDataFlag = true;
    EXPECT_NE(rig.Search(postcodes_[3], extraFields).AddressData.find("<PZ_mailsort>"), std::string::npos);
    EXPECT_EQ(rig.Search(postcodes_[3]).AddressData.find("<PZ_mailsort>"), std::string::npos);
}

TEST_F(LookupServerTest, WrongPasswordIsRefusedAndAnAccountWithoutCreditsStillLearnsItsCredits) {
    auto rigMade = NewAccount("first secret");
    ClientRig& rig = *rigMade;
    EXPECT_NE(rig.ui.messages.back().text.find("20 free lookup credits"), std::string::npos);

    ClientRig wrong(server_->Base(), rig.identity.COID, "not the password");
    wrong.Search(postcodes_[0]);
    EXPECT_FALSE(wrong.succeeded);
    ASSERT_FALSE(wrong.ui.messages.empty());
    EXPECT_NE(wrong.ui.messages.front().text.find("Incorrect Password"), std::string::npos);

    std::int32_t credits = 20;
    for (int i = 0; i < 20; ++i) {
        Querydata q = rig.Search(postcodes_[i % 5]);
        ASSERT_TRUE(rig.succeeded);
        EXPECT_EQ(q.Charged, "1");
        EXPECT_EQ(q.CreditsLeft, --credits);
    }
    Querydata spent = rig.Search(postcodes_[0]);
    EXPECT_TRUE(rig.succeeded);  // confirmed, so the client reads the credits and offers to buy more
    EXPECT_EQ(spent.CreditsLeft, 0);
    EXPECT_NE(spent.Charged, "1");
    EXPECT_EQ(ReadReplyRows(spent.AddressData).rows.size(), 0u);
    EXPECT_EQ(spent.Credits_Display_ShowButton, 1);
    EXPECT_FALSE(spent.BuyMoreCredits.empty());
}

TEST_F(LookupServerTest, AccountAndDefinitionRequestsOfTheClient) {
    auto rigMade = NewAccount("old secret");
    ClientRig& rig = *rigMade;
    const std::string coid = std::to_string(rig.identity.COID);

    ClientRig fresh(server_->Base(), 0, "");
    ASSERT_TRUE(fresh.talk.GetExitistingAccount(coid, "old secret"));
    EXPECT_EQ(fresh.identity.CO_COMPANY, "Tester & Sons");
    EXPECT_EQ(fresh.identity.CO_e_mail_address, "new@example.com");
    EXPECT_EQ(fresh.identity.CO_LINE1, "1 Test Street");
    EXPECT_EQ(fresh.identity.CO_Domain_ID, 1);

    // The e-mail address changes only with the account's password.
    const std::string changeBase = server_->Base() + "/ChangeAddress.aspx?COID=" + coid + "&DO=1&Ps=" +
                                   ScrambledValue("thief@example.com");
    const struct {
        const char* name;
        std::string address;
    } refused[] = {
        {"no password", changeBase},
        {"wrong password", changeBase + "&ps=" + ScrambledValue("guess")},
        {"password under the address's key", changeBase + "&PS=" + ScrambledValue("old secret")},
    };
    for (const auto& c : refused) {
        const std::string reply = Fetch(c.address);
        EXPECT_EQ(Tag(reply, "Confirm"), "No") << c.name;
        EXPECT_NE(Tag(reply, "ErrorMessage").find("Incorrect Password"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(rig.talk.ChangeAddress("changed@example.com"));
    EXPECT_TRUE(rig.talk.ChangePassword("old secret", "new secret"));
    EXPECT_FALSE(fresh.talk.GetExitistingAccount(coid, "old secret"));
    EXPECT_NE(fresh.ui.messages.back().text.find("Incorrect Password"), std::string::npos);
    ASSERT_TRUE(fresh.talk.GetExitistingAccount(coid, "new secret"));
    EXPECT_EQ(fresh.identity.CO_e_mail_address, "changed@example.com");
    EXPECT_FALSE(rig.talk.ChangePassword("wrong", "another"));

    EXPECT_TRUE(rig.talk.UpdateDailyTotals(coid, "3.01"));

    rig.session.definitions.DefinitionsVersion = 0;
    ASSERT_TRUE(rig.talk.DownloadNewDefinions());
    // Saved as Definitions.xml and loaded into the definitions the lookup window matches against.
    EXPECT_DOUBLE_EQ(rig.session.definitions.DefinitionsVersion, 1.0004);
    EXPECT_TRUE(rig.session.definitions.DefinitionsLoaded);
    const std::string defs = rig.files.Get("C:\\Kestro\\Definitions.xml");
    for (const char* name : {"<Desc>Notepad</Desc>", "<Desc>WordPad</Desc>", "<Desc>Console window</Desc>",
                             "<def>GOLDMINE_DDE</def>", "<def>ACT_DDE</def>", "<def>MAXIMISER_DDE</def>"})
        EXPECT_NE(defs.find(name), std::string::npos) << name;
    EXPECT_TRUE(rig.talk.UpdateDefintions());
    EXPECT_NE(rig.files.Get("C:\\Kestro\\Definitions.xml").find("<DefData>"), std::string::npos);

    const size_t shown = rig.ui.messages.size();
    rig.talk.SendDefTOServer("My CRM", "+My CRM", "My CRM,,20,,,,,,,,,,1,LINE1,{enter},,", "My CRM - [Contact]", "Name");
    EXPECT_EQ(rig.ui.messages.size(), shown);  // both requests confirmed
}

// The advanced search's lists as the program loads them: downloaded into the files, then into the
// three boxes, and the version a search announces matches the one stored.
TEST_F(LookupServerTest, TheLookupListsLoadIntoTheBoxesAndTheirVersionMatchesTheSearches) {
    struct AlwaysYes : InformationQuestion {
        bool AskYesNo(const std::string&, const std::string&) override { return true; }
    } yes;
    ClientRig rig = Demo();
    FakeWindowTimers timers;
    LookupLists lists{rig.link, timers, yes};
    lists.SetPath(rig.state.InstallPath);
    lists.loadcombodata();
    for (int i = 0; i < 3; ++i) timers.Fire(kLoadCombosTimer, [&](int) { lists.LoadTimer_Tick(); });
    EXPECT_TRUE(rig.ui.messages.empty());
    EXPECT_EQ(lists.window.PostcodeAreas.size(), 124u);  // every postcode area of the generated data
    EXPECT_NE(std::find(lists.window.PostcodeAreas.begin(), lists.window.PostcodeAreas.end(), "CB"),
              lists.window.PostcodeAreas.end());
    EXPECT_FALSE(lists.window.Towns.empty());
    EXPECT_FALSE(lists.window.Counties.empty());

    const std::string version = Tag(rig.Search(postcodes_[0]).ReplyText, "LookupListVersion");
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version, lists.GetLookupListVersion());
    lists.CheckForAddressUpdates(version);
    EXPECT_FALSE(rig.files.Exists("C:\\Kestro\\lookupUpdate.xml"));
}

TEST_F(LookupServerTest, LookupListsAndTheAdvancedSearchWithItsWildcard) {
    ClientRig rig = Demo();
    const std::string lists = rig.Get(server_->Base() + "/XMLService/GetLookups.aspx?datatype=1");
    const std::string version = Tag(lists, "LookupListVersion");
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(version, Tag(rig.Get(RequestAddress(server_->Base() + "/AppQueryData.aspx")
                                       .Add("co", demo_.coid)
                                       .Add("ps", ScrambledValue(demo_.password))
                                       .Add("cu", "UK")
                                       .Text()),
                           "LookupListVersion"));
    EXPECT_NE(("," + Tag(lists, "A") + ",").find(",CB,"), std::string::npos);
    EXPECT_FALSE(Tag(lists, "T").empty());
    EXPECT_FALSE(Tag(lists, "O").empty());

    const auto rows = ReadReplyRows(rig.Search(postcodes_[4]).AddressData);
    ASSERT_GT(rows.rows.size(), 0u);
    const std::string record = rig.Record(std::string(rows.rows.id(0)), false);
    const std::string line1 = Tag(record, "line1");
    const std::string streetWord = line1.substr(line1.find(' ') + 1, 3);  // first letters of the street

    auto advanced = [&](const std::string& street, const std::string& password) {
        RequestAddress a(server_->Base() + "/xmlservice/SearchForAddressAdv.aspx");
        a.Add("coid", demo_.coid).Add("ps", password).Add("street", street).Add("county", Tag(record, "county"));
        a.Add("username", "tester");
        return rig.Get(a.Text());
    };
    const std::string found = advanced(streetWord + "*", demo_.password);
    EXPECT_EQ(Tag(found, "confirm"), "Yes");
    EXPECT_GT(std::stoi(Tag(found, "recordcount")), 0);
    const std::string records = Tag(found, "records");
    EXPECT_EQ(records.rfind("<h>", 0), 0u);
    EXPECT_NE(records.find("<id>" + std::string(rows.rows.id(0)) + "</id>"), std::string::npos);

    // Without the asterisk the letters must be a whole word.
    EXPECT_EQ(Tag(advanced(streetWord, demo_.password), "recordcount"), "0");
    const std::string refused = advanced(streetWord + "*", "wrong");
    EXPECT_NE(Tag(refused, "confirm"), "Yes");
    EXPECT_NE(Tag(refused, "errormessage").find("Incorrect Password"), std::string::npos);
}

// The advanced search reads only the units the word index finds for its street, town, organisation and
// house-name words; it must list the addresses of reading every postcode (in postcode order rather than
// by address: the rows are compared as sets).
TEST_F(LookupServerTest, AdvancedSearchesThroughTheIndexListTheAddressesOfReadingEveryPostcode) {
    LookupServerProcess scanning(folder_->File("lookup.db"), {"--scan-words"});
    ClientRig rig = Demo();
    auto listed = [&](const std::string& base, const std::map<std::string, std::string>& criteria) {
        RequestAddress a(base + "/xmlservice/SearchForAddressAdv.aspx");
        a.Add("coid", demo_.coid).Add("ps", demo_.password);
        for (const auto& [name, value] : criteria) a.Add(name, value);
        a.Add("username", "tester");
        std::string records = Tag(rig.Get(a.Text()), "records");
        std::vector<std::string> lines;
        for (std::size_t at; (at = records.find("<l>")) != std::string::npos;) {
            const std::size_t end = records.find("</id>", at);
            lines.push_back(records.substr(at, end - at));
            records.erase(0, end);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    std::vector<std::map<std::string, std::string>> queries = {
        {{"street", "qqqq"}, {"postcodearea", "AB"}}, {{"company", "ltd"}, {"postcodearea", "B"}}};
    for (std::size_t p = 0; p < postcodes_.size(); p += 3) {
        const auto rows = ReadReplyRows(rig.Search(postcodes_[p]).AddressData).rows;
        if (rows.size() == 0) continue;
        const std::string record = rig.Record(std::string(rows.id(0)), false);
        const std::string line1 = Tag(record, "line1"), town = Tag(record, "town"), org = Tag(record, "organisation");
        const std::string street = line1.substr(line1.find_first_not_of("0123456789 "));
        const std::string area = postcodes_[p].substr(0, postcodes_[p].find_first_of("0123456789"));
        queries.push_back({{"street", street}, {"town", town}});
        queries.push_back({{"street", street.substr(0, 3) + "*"}, {"postcodearea", area}});
        queries.push_back({{"house", "1*"}, {"town", town}});
        if (!org.empty()) queries.push_back({{"company", org.substr(0, org.find(' '))}, {"county", Tag(record, "county")}});
    }
    std::size_t found = 0;
    for (const auto& q : queries) {
        std::string name;
        for (const auto& [k, v] : q) name += k + "=" + v + " ";
        SCOPED_TRACE(name);
        const auto expected = listed(scanning.Base(), q);
        EXPECT_EQ(listed(server_->Base(), q), expected);
        found += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(found, queries.size() / 2);
}

TEST_F(LookupServerTest, MalformedAndHostileRequestsGetWellFormedRefusals) {
    HttplibClient client;
    auto get = [&](const std::string& pathAndQuery) {
        HttpGet request;
        request.url = server_->Base() + pathAndQuery;
        request.timeoutSeconds = 10;
        return client.Get(request, [] { return true; });
    };
    const std::string ps = PercentEncode(EncodeString(demo_.password).text);
    struct Case {
        const char* name;
        std::string request;
    };
    const Case cases[] = {
        {"no values", "/AppQueryData.aspx"},
        {"account number not a number", "/AppQueryData.aspx?co=abc&ps=" + ps},
        {"password not scrambled", "/AppQueryData.aspx?co=" + std::to_string(demo_.coid) + "&ps=secret"},
        {"NUL byte in a value", "/AppQueryData.aspx?co=" + std::to_string(demo_.coid) + "&ps=" + ps + "&Postcode=AB1%00"},
        {"broken percent escapes", "/AppQueryData.aspx?co=%zz%&ps=%"},
        {"quotes in the account number", "/AppQueryGetRecord.aspx?co=%22%27%22&ps=%27&id=1"},
        {"SQL as record id", "/AppQueryGetRecord.aspx?co=" + PercentEncode(EncodeString(std::to_string(demo_.coid)).text) +
                                 "&ps=" + ps + "&id=" + PercentEncode("1; DROP TABLE accounts")},
        {"1 MB value", "/AppQueryData.aspx?co=" + std::string(1 << 20, '9')},
        {"markup in a new account", "/CreateAccount.aspx?em=" + PercentEncode(EncodeString("<b>@x").text) +
                                        "&p=" + PercentEncode(EncodeString("pw").text)},
        {"unknown page", "/NoSuchPage.aspx?x=1"},
        {"outside the base path", "/../../etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult r = get(c.request);
        ASSERT_EQ(r.outcome, HttpOutcome::Complete) << r.error;
        EXPECT_NE(Tag(r.body, "Confirm"), "Yes");
        EXPECT_FALSE(Tag(r.body, "ErrorMessage").empty());
        ASSERT_GE(r.body.size(), 10u);
        EXPECT_EQ(r.body.substr(r.body.size() - 10), "</Reply>\r\n");
    }

    // The refusal of markup says which signs it means, in words that survive the reply's tags.
    const HttpResult markup = get("/CreateAccount.aspx?em=" + PercentEncode(EncodeString("<b>@x").text) +
                                  "&p=" + PercentEncode(EncodeString("pw").text));
    EXPECT_NE(Tag(markup.body, "ErrorMessage").find("may not hold the signs less-than or greater-than"),
              std::string::npos)
        << markup.body;

    // Hostile text as search words is only text: the search runs, the accounts are still there.
    ClientRig rig = Demo();
    rig.Search("' OR 1=1; DROP TABLE accounts; -- \"%_*");
    EXPECT_TRUE(rig.succeeded);
    EXPECT_GT(ReadReplyRows(rig.Search(postcodes_[0]).AddressData).rows.size(), 0u);
}

TEST_F(LookupServerTest, PagePathsMatchInAnyCaseAndAccountPagesArePlainPages) {
    ClientRig rig = Demo();
    const std::string reply = rig.Get(RequestAddress(server_->Base() + "/APPQUERYDATA.aspx")
                                          .Add("co", demo_.coid)
                                          .Add("ps", ScrambledValue(demo_.password))
                                          .Add("cu", "UK")
                                          .Add("Postcode", postcodes_[0])
                                          .Text());
    EXPECT_EQ(Tag(reply, "Confirm"), "Yes");
    for (const char* page : {"/WebAccountLogin.aspx?do=1&id=x", "/ReportStatement.aspx?ID=1&DO=1&rep=1",
                             "/ReportUseAge.aspx?ID=1&DO=1&rep=1", "/SupportQ.aspx?ID=1&DO=1", "/SugestApp.aspx?ID=1&DO=1"}) {
        const std::string html = rig.Get(server_->Base() + page);
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << page;
    }
}

TEST_F(LookupServerTest, ConcurrentSearchesSpendEachCreditExactlyOnce) {
    auto ownerMade = NewAccount("busy");
    ClientRig& owner = *ownerMade;
    const std::string address = RequestAddress(server_->Base() + "/AppQueryData.aspx")
                                    .Add("co", owner.identity.COID)
                                    .Add("ps", ScrambledValue("busy"))
                                    .Add("cu", "UK")
                                    .Add("Postcode", postcodes_[0])
                                    .Text();
    std::atomic<int> charged{0}, confirmed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            HttplibClient client;
            for (int i = 0; i < 5; ++i) {
                HttpGet request;
                request.url = address;
                const HttpResult r = client.Get(request, [] { return true; });
                if (Tag(r.body, "Confirm") == "Yes") ++confirmed;
                if (Tag(r.body, "Charged") == "1") ++charged;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(confirmed.load(), 40);
    EXPECT_EQ(charged.load(), 20);
    EXPECT_EQ(owner.Search(postcodes_[1]).CreditsLeft, 0);
}

// The account's credits as the server has them (a search that lists nothing costs nothing).
std::int64_t CreditsLeft(const std::string& base, const DemoAccount& account) {
    return std::stoll(Tag(Fetch(SearchAddress(base, account, "ZZ9 9ZZ")), "CreditsLeft"));
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The account's credits as the database and its charge book hold them (--credits), read with or
// without a server running.
std::int64_t CreditsInFile(const std::string& db, const DemoAccount& account) {
    const ToolRun run = RunLookupServerCommand({"--db", db, "--credits", std::to_string(account.coid)});
    EXPECT_EQ(run.status, 0) << run.err;
    return std::stoll(run.out);
}

// Every write the server confirmed before a kill must be there afterwards: the accounts it opened and
// the charge of every search it answered (each answer waits for its charge to be written).
TEST(LookupServerKill, WritesConfirmedBeforeAKillSurviveIt) {
    TempFolder folder;
    const std::string db = folder.File("killed.db");
    const DemoAccount demo = GenerateDemoData(db);
    const std::string pc = ListedPostcodes(db, 1).at(0);
    constexpr int kSearchers = 4, kWriters = 2;
    std::mutex mutex;
    std::int64_t answered = 0;         // charged searches answered
    std::vector<std::string> accounts;  // the numbers of the accounts opened
    const std::int64_t creditsBefore = CreditsInFile(db, demo);
    {
        LookupServerProcess server(db, {"--accounts-per-hour", "1000000"});
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        for (int t = 0; t < kSearchers + kWriters; ++t) {
            writers.emplace_back([&, t] {
                HttplibClient client;
                for (int i = 0; !stop; ++i) {
                    HttpGet request;
                    request.timeoutSeconds = 2;
                    // Charged searches and new accounts: both write.
                    const bool search = t < kSearchers;
                    request.url = search ? SearchAddress(server.Base(), demo, pc)
                                         : RequestAddress(server.Base() + "/CreateAccount.aspx")
                                               .Add("em", ScrambledValue("k" + std::to_string(t) + "-" +
                                                                         std::to_string(i) + "@example.com"))
                                               .Add("p", ScrambledValue("pw"))
                                               .Text();
                    const std::string reply = client.Get(request, [] { return true; }).body;
                    std::lock_guard<std::mutex> lock(mutex);
                    if (search && Tag(reply, "Charged") == "1") ++answered;
                    if (!search && Tag(reply, "Confirm") == "Yes") accounts.push_back(Tag(reply, "COID"));
                }
            });
        }
        // In the middle of the burst: once both kinds of write have been confirmed a good many times,
        // however long a busy machine takes to get there.
        WaitUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                return answered >= 100 && accounts.size() >= 10;
            },
            60.0);
        server.Kill(SIGKILL);
        stop = true;
        for (auto& w : writers) w.join();
    }
    ASSERT_GT(answered, 0);
    ASSERT_FALSE(accounts.empty());

    EXPECT_EQ(ReadDemoAccount(db).coid, demo.coid);
    const std::int64_t spent = creditsBefore - CreditsInFile(db, demo);
    EXPECT_GE(spent, answered);
    // Never more than were taken: those answered, and at most one unanswered search per searcher.
    EXPECT_LE(spent, answered + kSearchers);
    LookupServerProcess again(db);
    EXPECT_EQ(creditsBefore - CreditsLeft(again.Base(), demo), spent);
    // The newest accounts, which a write held back would lose, and the first one (each login checks a
    // slow password hash, too slow to ask for every account opened).
    std::vector<std::string> checked(accounts.end() - std::min<size_t>(accounts.size(), 50), accounts.end());
    checked.push_back(accounts.front());
    for (const auto& coid : checked) {
        const std::string reply = Fetch(RequestAddress(again.Base() + "/GetExistingAccount.aspx")
                                              .Add("COID", ScrambledValue(coid))
                                              .Add("Ps", ScrambledValue("pw"))
                                              .Text());
        ASSERT_EQ(Tag(reply, "Confirm"), "Yes") << "account " << coid << " is lost: " << reply;
    }
    EXPECT_GT(ReadReplyRows(Tag(Fetch(SearchAddress(again.Base(), demo, pc)), "AddressData")).rows.size(), 0u);
}

// Whether condition() holds within the time, asked again and again.
template <class Condition>
bool Within(std::chrono::milliseconds time, Condition condition) {
    const auto end = std::chrono::steady_clock::now() + time;
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return condition();
}

// The operator changes an account's credits with --add-credits, with or without a server running on
// the database; a running server counts the change within a second, and neither loses a charge of the
// other.
TEST(LookupServerCredits, TheOperatorsChangeCountsWithinASecondAndLosesNoCharge) {
    TempFolder folder;
    const std::string db = folder.File("credits.db");
    const DemoAccount demo = GenerateDemoData(db);
    const std::string pc = ListedPostcodes(db, 1).at(0);
    auto addCredits = [&](std::int64_t n) {
        const ToolRun run = RunLookupServerCommand({"--db", db, "--add-credits", std::to_string(demo.coid), std::to_string(n)});
        EXPECT_EQ(run.status, 0) << run.err;
        return std::stoll(run.out);
    };
    const std::int64_t before = CreditsInFile(db, demo);
    ASSERT_GT(before, 0);
    EXPECT_EQ(addCredits(-5), before - 5);  // without a server
    LookupServerProcess server(db);
    auto charged = [&] { return Tag(Fetch(SearchAddress(server.Base(), demo, pc)), "Charged") == "1"; };
    ASSERT_TRUE(charged());
    EXPECT_EQ(CreditsInFile(db, demo), before - 6);

    // Taken away down to none: searches are refused within a second.
    EXPECT_EQ(addCredits(-before * 2), 0);
    std::int64_t chargedBeforeSeen = 0;  // answered before the server saw the credits go: owed
    EXPECT_TRUE(Within(std::chrono::seconds(1), [&] {
        if (!charged()) return true;
        ++chargedBeforeSeen;
        return false;
    }));
    const std::string refused = Fetch(SearchAddress(server.Base(), demo, pc));
    EXPECT_EQ(Tag(refused, "CreditsLeft"), "0");
    EXPECT_EQ(Tag(refused, "Charged"), "0");

    // Topped up: the refusal is lifted within a second, for just the credits added (less the searches
    // answered before the server saw them taken away: they are charged all the same).
    const std::int64_t left = addCredits(chargedBeforeSeen + 20);
    ASSERT_GT(left, 0);
    EXPECT_TRUE(Within(std::chrono::seconds(1), charged));
    for (std::int64_t i = 1; i < left; ++i) EXPECT_TRUE(charged());
    EXPECT_FALSE(charged());
    EXPECT_EQ(CreditsInFile(db, demo), 0);

    // Credits added while searches spend them: every charge and every credit added counts.
    const std::int64_t start = addCredits(1000);
    EXPECT_TRUE(Within(std::chrono::seconds(1), [&] { return CreditsLeft(server.Base(), demo) == start; }));
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> spent{0};
    std::vector<std::thread> searchers;
    for (int t = 0; t < 3; ++t)
        searchers.emplace_back([&] {
            while (!stop)
                if (charged()) ++spent;
        });
    for (int i = 0; i < 5; ++i) addCredits(100);
    stop = true;
    for (auto& t : searchers) t.join();
    ASSERT_GT(spent, 0);
    EXPECT_EQ(CreditsInFile(db, demo), start + 500 - spent);
    EXPECT_TRUE(Within(std::chrono::seconds(1), [&] { return CreditsLeft(server.Base(), demo) == start + 500 - spent; }));
    server.Kill(SIGKILL);
    EXPECT_EQ(CreditsInFile(db, demo), start + 500 - spent);

    const ToolRun unknown = RunLookupServerCommand({"--db", db, "--credits", "999"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "lookup-server: there is no account 999\n");
}

// Writes that fail (made to fail through the server's fault switch) are logged, tried again and
// never end the server's background work: a charge that can't be written refuses its search, and is
// not counted; a failed checkpoint is tried again the next second.
TEST(LookupServerFaults, FailedChargeWritesAndCheckpointsAreLoggedAndTriedAgain) {
    TempFolder folder;
    const std::string db = folder.File("faults.db"), log = folder.File("server.log");
    const DemoAccount demo = GenerateDemoData(db);
    const std::string pc = ListedPostcodes(db, 1).at(0);
    const std::int64_t before = CreditsInFile(db, demo);
    LookupServerProcess server(db, {}, "0", {{"KESTRO_LOOKUP_FAULTS=charges=2,checkpoint=2"}, log});
    for (int i = 0; i < 2; ++i) {
        const std::string reply = Fetch(SearchAddress(server.Base(), demo, pc));
        EXPECT_EQ(Tag(reply, "Confirm"), "No") << reply;
        EXPECT_EQ(Tag(reply, "ErrorMessage"), "The lookup service is busy. Please try again in a moment.");
    }
    EXPECT_EQ(Tag(Fetch(SearchAddress(server.Base(), demo, pc)), "Charged"), "1");
    EXPECT_EQ(CreditsLeft(server.Base(), demo), before - 1);
    EXPECT_EQ(CreditsInFile(db, demo), before - 1);

    auto logText = [&] { return ReadWholeFile(log); };
    const std::vector<std::string> lines = {
        "lookup-server: writing the charges failed: write charges: injected fault; charged searches are refused "
        "meanwhile, trying again\n",
        "lookup-server: writing the charges works again after 2 failures\n",
        "lookup-server: the checkpoint of the database failed: disk I/O error (SQLite code 10); its write-ahead log "
        "grows meanwhile, trying again\n",
        "lookup-server: the checkpoint of the database works again after 1 failures\n",
        "lookup-server: the checkpoint of the charge book works again after 1 failures\n",
    };
    EXPECT_TRUE(Within(std::chrono::seconds(5), [&] {
        const std::string text = logText();
        return std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return text.find(l) != std::string::npos; });
    })) << logText();
    server.Kill(SIGKILL);
    EXPECT_EQ(CreditsInFile(db, demo), before - 1);
}

// A client connection kept open between requests, as clients that reuse their connections leave
// one: a request answered, then nothing.
class KeptConnection {
public:
    explicit KeptConnection(const std::string& port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
        const std::string request = "GET /kestrolookupadmin/AppUpdateDailyTotals.aspx HTTP/1.1\r\nHost: test\r\n\r\n";
        if (send(fd_, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) return;
        char buffer[4096];
        for (ssize_t n; reply_.find("</Reply>") == std::string::npos && (n = recv(fd_, buffer, sizeof buffer, 0)) > 0;)
            reply_.append(buffer, static_cast<size_t>(n));
    }
    ~KeptConnection() { close(fd_); }
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;
    bool Answered() const { return reply_.find("<Confirm>Yes</Confirm>") != std::string::npos; }

private:
    int fd_ = -1;
    std::string reply_;
};

// A server stopped by SIGTERM writes the charges it still holds before it ends, and ends at once even
// while a client keeps a connection open (which holds the server's side for the keep-alive time).
TEST(LookupServerStop, ASigtermWritesEveryChargeAndEndsAtOnce) {
    TempFolder folder;
    const std::string db = folder.File("stopped.db");
    const DemoAccount demo = GenerateDemoData(db);
    const std::string pc = ListedPostcodes(db, 1).at(0);
    for (const bool keptConnection : {false, true}) {
        SCOPED_TRACE(keptConnection ? "a client keeps its connection open" : "no client connected");
        std::int64_t creditsLeft = 0;
        {
            LookupServerProcess server(db);
            for (int i = 0; i < 3; ++i) ASSERT_EQ(Tag(Fetch(SearchAddress(server.Base(), demo, pc)), "Charged"), "1");
            creditsLeft = CreditsLeft(server.Base(), demo);
            std::unique_ptr<KeptConnection> kept;
            if (keptConnection) {
                kept = std::make_unique<KeptConnection>(server.Port());
                ASSERT_TRUE(kept->Answered());
            }
            const auto start = std::chrono::steady_clock::now();
            const int status = server.Kill(SIGTERM);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        LookupServerProcess again(db);
        EXPECT_EQ(CreditsLeft(again.Base(), demo), creditsLeft);
    }
}

// Two servers on one port would split the requests between their databases: the second one refuses
// the port. After the first one stops, the port is free for a new server at once, although the
// connections the first one closed still linger.
TEST(LookupServerListen, APortInUseIsRefusedAndAStoppedServersPortIsFreeAtOnce) {
    TempFolder folder;
    const std::string first = folder.File("first.db"), second = folder.File("second.db");
    RunLookupServer({"--db", first, "--generate-only"});
    RunLookupServer({"--db", second, "--generate-only"});
    auto running = std::make_unique<LookupServerProcess>(first);
    const std::string port = running->Port();
    for (const char* bind : {"127.0.0.1", "0.0.0.0"}) {
        SCOPED_TRACE(bind);
        const ToolRun refused = RunLookupServerCommand({"--db", second, "--bind", bind, "--port", port});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out.find("Listening"), std::string::npos) << refused.out;
        EXPECT_NE(refused.err.find("port " + port + " is already in use"), std::string::npos) << refused.err;
    }
    // Each request's connection is closed by the server, and waits out its time on the server's side.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Tag(Fetch(running->Base() + "/AppUpdateDailyTotals.aspx"), "Confirm"), "Yes");
    running.reset();
    LookupServerProcess restarted(second, {}, port);
    EXPECT_EQ(restarted.Port(), port);
}

TEST(LookupServerCommandLine, AWrongValueIsNamedBeforeTheUsage) {
    TempFolder folder;
    const std::string db = folder.File("never.db");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string problem;
    };
    const Case cases[] = {
        {"port above the range", {"--port", "99999"}, "--port needs a number from 0 to 65535, not '99999'"},
        {"port not a number", {"--port", "abc"}, "--port needs a number from 0 to 65535, not 'abc'"},
        {"port below zero", {"--port", "-1"}, "--port needs a number from 0 to 65535, not '-1'"},
        {"port with a sign", {"--port", "+80"}, "--port needs a number from 0 to 65535, not '+80'"},
        {"port empty", {"--port", ""}, "--port needs a number from 0 to 65535, not ''"},
        {"port missing", {"--port"}, "--port needs a value"},
        {"unknown size", {"--size", "huge"}, "--size needs small, medium, large or full, not 'huge'"},
        {"size in capitals", {"--size", "SMALL"}, "--size needs small, medium, large or full, not 'SMALL'"},
        {"seed below zero", {"--seed", "-5"}, "--seed needs a whole number (0 or more), not '-5'"},
        {"seed beyond 64 bits", {"--seed", "18446744073709551616"},
         "--seed needs a whole number (0 or more), not '18446744073709551616'"},
        {"no threads", {"--threads", "0"}, "--threads needs a number from 1 to 256, not '0'"},
        {"too many threads", {"--threads", "257"}, "--threads needs a number from 1 to 256, not '257'"},
        {"no waiting places", {"--waiting-connections", "0"},
         "--waiting-connections needs a number from 1 to 100000, not '0'"},
        {"records never fetched", {"--record-seconds", "0"}, "--record-seconds needs a number from 1 to 31622400, not '0'"},
        {"postcode count not a number", {"--list-postcodes", "ten"},
         "--list-postcodes needs a whole number (0 or more), not 'ten'"},
        {"ZIP code count below zero", {"--list-zips", "-1"}, "--list-zips needs a whole number (0 or more), not '-1'"},
        {"credits of no account", {"--credits", "0"}, "--credits needs an account number, not '0'"},
        {"credits added without their number", {"--add-credits", "10001"},
         "--add-credits needs an account number and a number of credits"},
        {"credits added not a number", {"--add-credits", "10001", "ten"},
         "--add-credits needs a number of credits from -1000000000000 to 1000000000000, not 'ten'"},
        {"credits taken beyond the bound", {"--add-credits", "10001", "-1000000000001"},
         "--add-credits needs a number of credits from -1000000000000 to 1000000000000, not '-1000000000001'"},
        {"misspelt option", {"--prot", "80"}, "unknown option --prot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--db", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = RunLookupServerCommand(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const size_t lineEnd = run.err.find('\n');
        EXPECT_EQ(run.err.substr(0, lineEnd), "lookup-server: " + c.problem);
        EXPECT_EQ(run.err.find("usage: lookup-server"), lineEnd + 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(db));  // refused before anything is done
    }
}

// The commands that work on a database's data refuse a missing one rather than generate it: a
// mistyped --db would otherwise answer from new sample data and leave it behind.
TEST(LookupServerCommandLine, CommandsOnTheDataRefuseAMissingDatabase) {
    TempFolder folder;
    const std::string db = folder.File("missing.db");
    const std::vector<std::string> commands[] = {
        {"--demo-account"}, {"--list-postcodes", "5"}, {"--list-zips", "5"}, {"--credits", "10001"},
        {"--add-credits", "10001", "5"}, {"--export-csv", folder.File("missing.csv")},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        std::vector<std::string> args = {"--db", db};
        args.insert(args.end(), command.begin(), command.end());
        const ToolRun run = RunLookupServerCommand(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "lookup-server: there is no database " + db +
                               "; name one with --db FILE, or generate it first (--generate-only, or start the "
                               "server)\n");
        EXPECT_FALSE(std::filesystem::exists(db));
    }
    // Asked to generate it as well, the command reads what was generated.
    const ToolRun generated = RunLookupServerCommand({"--db", db, "--generate-only", "--list-zips", "1"});
    EXPECT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(Lines(generated.out).size(), 1u);
}

// A generated database as an older lookup-server would have left it: its layout number lowered in
// place. The meta table's row holds the key and the value side by side ("schema3").
void LowerLayoutNumber(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    std::vector<size_t> found;
    for (size_t at = bytes.find("schema"); at != std::string::npos; at = bytes.find("schema", at + 1))
        if (at + 6 < bytes.size() && bytes[at + 6] >= '1' && bytes[at + 6] <= '9') found.push_back(at + 6);
    ASSERT_EQ(found.size(), 1u);
    --bytes[found[0]];
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Only a lookup-server database of an older layout is to be removed to generate a new one; any other
// file the server can't use is named for what it is, and left alone.
TEST(LookupServerDatabase, AFileItCannotUseIsNamedAndOnlyAnOlderLayoutIsToBeRemoved) {
    TempFolder folder;
    const std::string notes = folder.File("notes.txt"), empty = folder.File("empty.db"), older = folder.File("older.db");
    const std::string noFolder = folder.File("no-such-folder");
    std::ofstream(notes) << "Milk, eggs, bread\n";
    std::ofstream(empty).flush();
    RunLookupServer({"--db", older, "--generate-only"});
    LowerLayoutNumber(older);

    struct Case {
        const char* name;
        std::string db;
        std::string says;
        bool removeIt;
    };
    const Case cases[] = {
        {"not an SQLite database", notes, notes + " is not an SQLite database", false},
        {"an empty file", empty, empty + " is an empty SQLite database, not a lookup-server database", false},
        {"an older layout", older,
         older + " is a lookup-server database of an older table layout (layout 3; this lookup-server reads layout "
                 "4), which keeps the account passwords in the clear",
         true},
        {"in a folder that does not exist", noFolder + "/lookup.db", "the folder " + noFolder + " does not exist", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunLookupServerCommand({"--db", c.db, "--demo-account"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("lookup-server: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("remove it to generate a new one") != std::string::npos, c.removeIt) << run.err;
    }
    EXPECT_EQ(ReadWholeFile(notes), "Milk, eggs, bread\n");
    EXPECT_FALSE(std::filesystem::exists(noFolder));
}

}  // namespace
}  // namespace kestro
