// An address search against the loopback fixture server: the request as it arrives, the reply's
// fields, refusals, the pop-up message, the wrong-password retry and the account changes.
#include <gtest/gtest.h>


#include "fixtures/server_rig.h"
#include "common/tags.h"
#include "lookup/querydata.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::ServerRig;

// The change-password dialog, answered by a script: each call puts the next password into the
// identity and reports a change; once the list is used up the user cancels.
class ScriptedPasswordChange : public ChangePasswordStep {
public:
    // Keeps a reference to the rig's identity, so each accepted change lands where the next search
    // request takes its password from.
    explicit ScriptedPasswordChange(IdentityClass& identity) : identity_(identity) {}
    std::vector<std::string> passwords;
    int calls = 0;
    // Counts every call, the cancelling one too. With passwords {"new1", "new2"}, call 0 writes
    // "new1" and call 1 writes "new2", both returning true; a third call finds the list used up,
    // leaves calls at 3 and returns false. With an empty list the first call cancels, which is why
    // the cancel test expects calls == 1.
    bool ChangePassword() override {
        // The bound is checked before indexing, so a used-up list never reads past its end.
        if (static_cast<std::size_t>(calls) >= passwords.size()) {
            ++calls;
            return false;
        }
        // The search test expects the caller's password to end as the last one written here and
        // each retry request to carry it.
        identity_.CO_Password = passwords[static_cast<std::size_t>(calls++)];
        return true;
    }

private:
    IdentityClass& identity_;
};

// Stands in for the lookup-list check and keeps every version text the search hands over, in
// order, so a test can see that the reply's LookupListVersion is passed on once and as typed.
class RecordingLookupLists : public LookupListCheck {
public:
    std::vector<std::string> versions;
    void CheckForAddressUpdates(const std::string& v) override { versions.push_back(v); }
};

// Builds on ServerRig, which supplies the link, identity, talk, definitions, ui and files that the
// search works against. passwordChange is declared before query because query binds to it, and
// members are built in declaration order.
struct SearchRig : ServerRig {
    ScriptedPasswordChange passwordChange{identity};
    QueryServices query{link, identity, programIdentity, talk, definitions, passwordChange, {}};
    RecordingLookupLists lookupLists;
    // password and account are handed to Run so that a search can change them; the tests read them
    // back after wrong-password retries and COID changes.
    std::string password = "abc";
    // Matches identity.COID and kGoodReply's <COID>, so a good reply leaves the account as it is.
    std::int32_t account = 51234;
    bool succeeded = false;

    SearchRig() {
        // A fixed program version, so that the expected requests read as written.
        definitions.programVersion = 3.0100;
        identity.COID = 51234;
        identity.CO_COUNTRY = "UK";
        identity.CO_Domain_ID = 1;
        identity.CustomerChargeOption = 2;
        identity.BuyMoreCreditsURL = "https://buy.example";
        definitions.version = 1501.5;  // as kGoodReply announces: nothing to download
    }
    // Every search in these tests uses the same user name, and its outcome lands in succeeded.
    void Search(Querydata& q) { q.Run(query, "jsmith", password, account, &lookupLists, true, succeeded); }
};

// The encoded form of a text as it appears in a request, so expectations need not spell out
// encoded bytes.
std::string S(const std::string& text) { return EncodeString(text).text; }

// A full accepted reply whose values test the reader's rules: "1,5x" is no whole number,
// DaysToExpire is empty, and "1,501.5" carries a thousands separator. Its definitions version
// equals the rig's 1501.5, and its account fields equal the rig's identity, so on its own it
// causes no download and no account change.
const char* const kGoodReply =
    "<Confirm>Yes</Confirm><LookupListVersion>12</LookupListVersion><COID>51234</COID>"
    "<CompanyName>666333</CompanyName><CreditsLeft>1,5x</CreditsLeft><CreditsToExpire>40</CreditsToExpire>"
    "<CurrentProgVersionNo>3.0100</CurrentProgVersionNo><CurrentDefVersionNo>1,501.5</CurrentDefVersionNo>"
    "<ref3>666333</ref3><Charged>1</Charged><DaysToExpire></DaysToExpire><CO_COUNTRY>UK</CO_COUNTRY>"
    "<CO_Domain_ID>1</CO_Domain_ID><CO_CustomerChargeOption>2</CO_CustomerChargeOption>"
    "<Credits_Display_Text>You have 15 "
    "credits</Credits_Display_Text><Credits_Display_Color>1</Credits_Display_Color>"
    "<Credits_Display_Size>10</Credits_Display_Size><Credits_Display_Bold>1</Credits_Display_Bold>"
    "<Credits_Display_ShowButton>0</Credits_Display_ShowButton><SmallMessageLine>News</SmallMessageLine>"
    "<SmallMessageLineLink>http://news</SmallMessageLineLink><Desc1>d1</Desc1><Desc2>d2</Desc2>"
    "<CountryLicienceDescription>cd</CountryLicienceDescription><CountryLicienceOptions>co</"
    "CountryLicienceOptions>"
    "<BuyMoreCredits>https://buy.example</BuyMoreCredits>"
    "<AddressData><record><id>7</id><Line>1 High Street, Reading</Line></record></AddressData>";

// Each case gives only the tail after the fixed co, ps and us head. In "shifted digits restored"
// the typed "!\"£$%^&*()" comes back as "12 34567*90", with the star kept and sent as %2A.
// Thoroughfare and extra data add "TFZ" to the country, giving "cu=UKTFZ", and the host tag is
// encoded, so "crm 1&2" is sent as "crm%201%262". Town= is sent only when a town is given.
TEST(QuerydataRequest, ArrivesInOrderWithEveryValueEncoded) {
    const struct {
        const char* name;
        const char* postcode;
        const char* town;
        bool thoroughfare;
        bool extra;
        const char* hostTag;
        std::string query;
    } cases[] = {
        {"plain postcode", "RG1 1AA", "", false, false, "", "&pv=3.01&cu=UK&ho=&Postcode=RG1%201AA&ap=4"},
        {"shifted digits restored, star kept", "RG!\" \xC2\xA3$%^&*()", "", false, false, "",
         "&pv=3.01&cu=UK&ho=&Postcode=RG12%2034567%2A90&ap=4"},
        {"thoroughfare then extra data", "RG1", "", true, true, "crm 1&2",
         "&pv=3.01&cu=UKTFZ&ho=crm%201%262&Postcode=RG1&ap=4"},
        {"town after postcode, commas kept as typed", "RG1, 12", "Reading", false, false, "",
         "&pv=3.01&cu=UK&ho=&Postcode=RG1%2C%2012&Town=Reading&ap=4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, so queued replies and recorded requests do not carry over.
        SearchRig rig;
        rig.query.options.Thoroughfare = c.thoroughfare;
        rig.query.options.ExtraDataFlag = c.extra;
        rig.query.options.HostTag = c.hostTag;
        rig.Reply(kGoodReply);
        Querydata q;
        q.Postcode = c.postcode;
        q.Town = c.town;
        q.Country = "UK";
        rig.Search(q);
        // One request only: kGoodReply's definitions version matches the rig's, so no
        // GetDefinitions request follows.
        ASSERT_EQ(rig.Requests().size(), 1u);
        EXPECT_EQ(rig.Requests()[0],
                  "/AppQueryData.aspx?co=51234&ps=" + S("abc") + "&us=" + S("jsmith") + c.query);
    }
}

TEST(QuerydataReply, FillsEveryField) {
    SearchRig rig;
    rig.Reply(kGoodReply);
    Querydata q;
    q.Postcode = "RG1 1AA";
    q.Country = "UK";
    rig.Search(q);
    EXPECT_TRUE(rig.succeeded);
    // The reply carries a different text for CompanyName and ref3; the reader is expected to turn
    // it back into "abc".
    EXPECT_EQ(q.CompanyName, "abc");
    EXPECT_EQ(q.ref3, "abc");
    EXPECT_EQ(q.CreditsLeft, 0);   // "1,5x" is no whole number
    EXPECT_EQ(q.DaysToExpire, 0);  // empty
    EXPECT_EQ(q.CreditsToExpire, 40);
    EXPECT_DOUBLE_EQ(q.CurrentProgVersionNo, 3.01);
    EXPECT_DOUBLE_EQ(q.CurrentDefVersionNo, 1501.5);  // the thousands separator is dropped
    EXPECT_EQ(q.Charged, "1");
    EXPECT_EQ(q.Credits_Display_Text, "You have 15 credits");
    EXPECT_EQ(q.Credits_Display_Color, 1);
    EXPECT_EQ(q.Credits_Display_Size, 10);
    EXPECT_EQ(q.Credits_Display_Bold, 1);
    EXPECT_EQ(q.SmallMessageLineLink, "http://news");
    EXPECT_EQ(q.Desc2, "d2");
    EXPECT_EQ(q.CountryLicienceOptions, "co");
    EXPECT_EQ(q.AddressData, "<record><id>7</id><Line>1 High Street, Reading</Line></record>");
    // The lookup-list version goes on as the reply's text, with no number conversion.
    EXPECT_EQ(rig.lookupLists.versions, std::vector<std::string>{"12"});
    EXPECT_TRUE(rig.ui.messages.empty());
    EXPECT_TRUE(rig.definitions.saved.empty());  // same definitions version: nothing downloaded
}

// Only the exact text "Yes" counts as acceptance. When the reply holds no ErrorMessage tag, its
// whole body is shown, NUL bytes included; the std::string length constructor keeps them in the
// expected text.
TEST(QuerydataReply, RefusalsShowTheServersText) {
    const struct {
        const char* name;
        std::string reply;
        std::string shown;
    } cases[] = {
        {"error message", "<Confirm>No</Confirm><ErrorMessage>No credits left</ErrorMessage>",
         "No credits left"},
        {"lower-case yes is a refusal", "<Confirm>yes</Confirm><ErrorMessage>Refused</ErrorMessage>",
         "Refused"},
        {"no tags at all: the whole reply", "Service Unavailable", "Service Unavailable"},
        {"NUL bytes and no tags", std::string("\0bin\0ary", 8), std::string("\0bin\0ary", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchRig rig;
        rig.Reply(c.reply);
        Querydata q;
        q.Postcode = "RG1";
        rig.Search(q);
        EXPECT_FALSE(rig.succeeded);
        ASSERT_EQ(rig.ui.messages.size(), 1u);
        EXPECT_EQ(rig.ui.messages[0].text, c.shown);
        // Refusals use the critical icon and the program title as caption; the pop-up message
        // below uses the information icon.
        EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Critical);
        EXPECT_EQ(rig.ui.messages[0].caption, rig.state.ProgramTitle);
        // None of these texts mention a wrong password, so the change-password dialog is never
        // opened.
        EXPECT_EQ(rig.passwordChange.calls, 0);
        EXPECT_TRUE(rig.definitions.saved.empty());
        EXPECT_EQ(rig.account, 51234);
    }
}

// kGoodReply alone succeeds, so the Pop_Message appended to it is what makes the search fail after
// its text is shown.
TEST(QuerydataReply, PopMessageStopsTheSearch) {
    SearchRig rig;
    rig.Reply(std::string(kGoodReply) + "<Pop_Message>Your account expires soon</Pop_Message>");
    Querydata q;
    q.Postcode = "RG1";
    rig.Search(q);
    EXPECT_FALSE(rig.succeeded);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].text, "Your account expires soon");
    EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Information);
}

// The wrong-password text is matched whatever its case. Trace: request 0 with "abc" is refused;
// the dialog sets "new1" and the search is sent again; request 1 is refused; "new2" is set;
// request 2 gets kGoodReply and succeeds.
TEST(QuerydataReply, WrongPasswordIsChangedAndTheSearchSentAgain) {
    SearchRig rig;
    rig.passwordChange.passwords = {"new1", "new2"};
    rig.Reply("<Confirm>No</Confirm><ErrorMessage>Incorrect password</ErrorMessage>");
    rig.Reply("<Confirm>No</Confirm><ErrorMessage>incorrect PASSWORD again</ErrorMessage>");
    rig.Reply(kGoodReply);
    Querydata q;
    q.Postcode = "RG1";
    rig.Search(q);
    EXPECT_TRUE(rig.succeeded);
    EXPECT_EQ(rig.password, "new2");
    EXPECT_EQ(rig.passwordChange.calls, 2);
    const auto requests = rig.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[0].find("&ps=" + S("abc") + "&"), std::string::npos);
    EXPECT_NE(requests[1].find("&ps=" + S("new1") + "&"), std::string::npos);
    EXPECT_NE(requests[2].find("&ps=" + S("new2") + "&"), std::string::npos);
    // One hide and one show for each of the two password changes.
    EXPECT_EQ(rig.ui.steps, (std::vector<std::string>{"hide", "show", "hide", "show"}));
}

// No passwords are scripted, so the dialog cancels at once and no second request is sent.
TEST(QuerydataReply, CancelledPasswordChangeEndsTheSearch) {
    SearchRig rig;
    rig.Reply("<Confirm>No</Confirm><ErrorMessage>INCORRECT PASSWORD</ErrorMessage>");
    Querydata q;
    q.Postcode = "RG1";
    rig.Search(q);
    EXPECT_FALSE(rig.succeeded);
    EXPECT_EQ(rig.passwordChange.calls, 1);
    EXPECT_EQ(rig.Requests().size(), 1u);
}

TEST(QuerydataReply, AccountChangesAreStored) {
    SearchRig rig;
    std::string reply = kGoodReply;
    const auto swap = [&reply](const std::string& from, const std::string& to) {
        reply.replace(reply.find(from), from.size(), to);
    };
    // Each swap changes one account field in kGoodReply; swap assumes its text is present, as find
    // returning npos would make replace throw.
    swap("<COID>51234</COID>", "<COID>60000</COID>");
    swap("<CO_COUNTRY>UK</CO_COUNTRY>", "<CO_COUNTRY>US</CO_COUNTRY>");
    swap("<CO_Domain_ID>1</CO_Domain_ID>", "<CO_Domain_ID>2</CO_Domain_ID>");
    swap("<CO_CustomerChargeOption>2</CO_CustomerChargeOption>",
         "<CO_CustomerChargeOption>5</CO_CustomerChargeOption>");
    swap("<BuyMoreCredits>https://buy.example</BuyMoreCredits>",
         "<BuyMoreCredits>https://buy.example/new</BuyMoreCredits>");
    // 1.6 differs from the rig's 1501.5, so this search also downloads the definitions.
    swap("<CurrentDefVersionNo>1,501.5</CurrentDefVersionNo>",
         "<CurrentDefVersionNo>1.6</CurrentDefVersionNo>");
    rig.Reply(reply);
    // Answers the GetDefinitions request that the changed version triggers; replies are consumed
    // in the order queued.
    rig.Reply("<DefinitionsVersion>1.6</DefinitionsVersion><DefData></DefData>");
    Querydata q;
    q.Postcode = "RG1";
    rig.Search(q);
    EXPECT_TRUE(rig.succeeded);
    EXPECT_EQ(rig.account, 60000);
    EXPECT_EQ(rig.identity.CO_COUNTRY, "US");
    EXPECT_EQ(rig.identity.CO_Domain_ID, 2);
    EXPECT_EQ(rig.identity.CustomerChargeOption, 5);
    EXPECT_EQ(rig.identity.BuyMoreCreditsURL, "https://buy.example/new");
    // The caption follows the new US country.
    EXPECT_EQ(rig.programIdentity.PostcodeCaption, "Zip Code");
    // The changed account fields are written to the license file.
    const std::string saved = rig.files.Get("C:\\Kestro\\License.xml");
    EXPECT_NE(saved.find("<CO_COUNTRY>US</CO_COUNTRY>"), std::string::npos);
    EXPECT_NE(saved.find("<CustomerChargeOption>5</CustomerChargeOption>"), std::string::npos);
    // New definitions version: downloaded, saved and loaded.
    const auto requests = rig.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The definitions request carries the program version and the new country, not the old one.
    EXPECT_EQ(requests[1], "/GetDefinitions.aspx?pv=3.01&co=US");
    EXPECT_EQ(rig.definitions.saved.size(), 1u);
    EXPECT_EQ(rig.definitions.inits, 1);
    EXPECT_DOUBLE_EQ(rig.definitions.version, 1.6);
}

TEST(QuerydataReply, ADefinitionsVersionRefusedOnceIsNotDownloadedAgain) {
    // The program's own definitions store, which checks what it is given.
    SearchRig rig;
    // Points talk at the session's own store, which checks the definitions it is given; the rig's
    // recording definitions would accept anything.
    rig.talk.SetDefinitionStore(&rig.session.store);
    // A separate QueryServices built on that store; rig.query still holds the recording
    // definitions.
    QueryServices query{rig.link, rig.identity, rig.programIdentity, rig.talk, rig.session.store,
                        rig.passwordChange, {}};
    const auto announcing = [](const std::string& version) {
        std::string reply = kGoodReply;
        const std::string from = "<CurrentDefVersionNo>1,501.5</CurrentDefVersionNo>";
        reply.replace(reply.find(from), from.size(), "<CurrentDefVersionNo>" + version + "</CurrentDefVersionNo>");
        return reply;
    };
    const auto definitions = [](const std::string& version, const std::string& windowDef) {
        return "<DefinitionsVersion>" + version + "</DefinitionsVersion><DefData><ID>1</ID><Desc>Any</Desc><WindowDef>" +
               windowDef + "</WindowDef><def>Any,,20,,,,,,,,,,1,LINE1,{enter},</def></DefData>";
    };
    // Five replies for three searches. Search 1 fetches 1.6, which is refused and kept aside.
    // Search 2 is offered 1.6 again and fetches nothing. Search 3 is offered 1.7 and fetches it.
    // Hence five requests, with GetDefinitions at positions 1 and 4.
    rig.Reply(announcing("1.6"));
    rig.Reply(definitions("1.6", ">APP"));  // refused: it would match every window
    rig.Reply(announcing("1.6"));           // the same version again: not fetched
    rig.Reply(announcing("1.7"));
    rig.Reply(definitions("1.7", "+MYCRM"));  // a newer one is
    for (int search = 0; search < 3; ++search) {
        Querydata q;
        q.Postcode = "RG1";
        q.Run(query, "jsmith", rig.password, rig.account, &rig.lookupLists, true, rig.succeeded);
    }
    const auto requests = rig.Requests();
    ASSERT_EQ(requests.size(), 5u);
    // The first 19 characters cover "/GetDefinitions.asp" and "/AppQueryData.aspx?" exactly.
    EXPECT_EQ(requests[1].substr(0, 19), "/GetDefinitions.asp");
    EXPECT_EQ(requests[2].substr(0, 19), "/AppQueryData.aspx?");
    EXPECT_EQ(requests[3].substr(0, 19), "/AppQueryData.aspx?");
    EXPECT_EQ(requests[4].substr(0, 19), "/GetDefinitions.asp");
    // The refused definitions are kept byte for byte in their own file; only the accepted 1.7 goes
    // to Definitions.xml.
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\Definitions.refused.xml"), definitions("1.6", ">APP"));
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\Definitions.xml"), definitions("1.7", "+MYCRM"));
    EXPECT_DOUBLE_EQ(rig.session.definitions.DefinitionsVersion, 1.7);
}

TEST(QuerydataReply, AChargeOptionBeyondSixteenBitsChangesNothing) {
    // 65538 and -32769 lie outside a 16-bit signed range (-32768 to 32767), and 99999999999 lies
    // outside 32 bits too.
    for (const char* option : {"65538", "-32769", "99999999999"}) {
        SCOPED_TRACE(option);
        SearchRig rig;
        std::string reply = kGoodReply;
        const std::string from = "<CO_CustomerChargeOption>2</CO_CustomerChargeOption>";
        reply.replace(reply.find(from), from.size(),
                      std::string("<CO_CustomerChargeOption>") + option + "</CO_CustomerChargeOption>");
        // Set apart from both kGoodReply's 2 and the values sent, so any write would show.
        rig.identity.CustomerChargeOption = 1;
        rig.Reply(reply);
        Querydata q;
        q.Postcode = "RG1";
        rig.Search(q);
        // An out-of-range option is dropped, but the search still succeeds.
        EXPECT_TRUE(rig.succeeded);
        EXPECT_EQ(rig.identity.CustomerChargeOption, 1);
    }
}

// A value holding "<" or ">" is not taken: the field keeps its old text, an error is logged, and
// the search still succeeds.
TEST(QuerydataReply, AccountTextsHoldingTagsAreRefused) {
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = {
        {"a buy-credits address", "<BuyMoreCredits>https://buy.example</BuyMoreCredits>",
         "<BuyMoreCredits>https://x.example/</BuyMoreCreditsURL><CO_Password>41</CO_Password></BuyMoreCredits>"},
        {"a country", "<CO_COUNTRY>UK</CO_COUNTRY>", "<CO_COUNTRY>US<Dealer_ID>9</Dealer_ID></CO_COUNTRY>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchRig rig;
        std::string reply = kGoodReply;
        reply.replace(reply.find(c.from), std::string(c.from).size(), c.to);
        rig.Reply(reply);
        Querydata q;
        q.Postcode = "RG1";
        rig.Search(q);
        EXPECT_TRUE(rig.succeeded);
        EXPECT_EQ(rig.identity.BuyMoreCreditsURL, "https://buy.example");
        EXPECT_EQ(rig.identity.CO_COUNTRY, "UK");
        // Nothing changed, so the license file is not written and reads back empty.
        EXPECT_EQ(rig.files.Get("C:\\Kestro\\License.xml"), "");  // nothing changed, nothing saved
        EXPECT_NE(rig.ErrorLog().find("from the server holds \"<\" or \">\""), std::string::npos);
    }
}

TEST(QuerydataReply, ReplyWithoutAccountFieldsChangesNoAccount) {
    SearchRig rig;
    // An acceptance with no account fields at all; absent fields must leave the account untouched,
    // not blank or zero it.
    rig.Reply("<Confirm>Yes</Confirm><AddressData></AddressData>");
    Querydata q;
    q.Postcode = "RG1";
    rig.Search(q);
    EXPECT_TRUE(rig.succeeded);
    EXPECT_EQ(rig.account, 51234);
    EXPECT_EQ(rig.identity.CO_COUNTRY, "UK");
    EXPECT_EQ(rig.identity.CO_Domain_ID, 1);
    EXPECT_EQ(rig.identity.BuyMoreCreditsURL, "https://buy.example");
    // Not even created, since nothing changed.
    EXPECT_FALSE(rig.files.Exists("C:\\Kestro\\License.xml"));
    EXPECT_TRUE(rig.definitions.saved.empty());
}

TEST(QuerydataReply, NoReplyGivesTheInternetAdviceUnlessStopped) {
    {
        SearchRig rig;
        // A short time-out keeps the test quick while still taking the no-reply path.
        rig.transport.TimeoutSeconds = 0.3;
        rig.NoReply();
        Querydata q;
        q.Postcode = "RG1";
        rig.Search(q);
        EXPECT_FALSE(rig.succeeded);
        ASSERT_EQ(rig.ui.questions.size(), 1u);
        // rfind at position 0 is a starts-with check on the question's text.
        EXPECT_EQ(rig.ui.questions[0].rfind("Sorry cannot lookup Postcode information!\r\n\r\n", 0), 0u);
        EXPECT_NE(rig.ErrorLog().find("Find Our Server Timed out"), std::string::npos);
    }
    {
        SearchRig rig;
        rig.NoReply();
        // When a stop is requested while waiting, the search fails quietly with no question asked.
        rig.transport.StopRequested = [] { return true; };
        Querydata q;
        q.Postcode = "RG1";
        rig.Search(q);
        EXPECT_FALSE(rig.succeeded);
        EXPECT_TRUE(rig.ui.questions.empty());
    }
}

// Sized so that a reader whose work grows with the square of the reply would run for hours and be
// stopped by the test's time-out, while reading in one pass takes milliseconds: no clock is read.
TEST(QuerydataReply, HostileRepliesEndQuickly) {
    std::string manyNames = "<AddressData>";
    // Four hundred thousand distinct tag names, none closed, plus ten mebibytes of lone "<" below.
    for (int i = 0; i < 400000; ++i) manyNames += "<n" + std::to_string(i) + ">";
    std::string lessThans = "<AddressData>" + std::string(10 * 1024 * 1024, '<');
    for (const std::string* reply : {&manyNames, &lessThans}) {
        Querydata q;
        // Read straight from a reply string, with no rig or server.
        q.ReadReply(*reply);
        EXPECT_EQ(q.Desc1, "");
        // With no closing tag, AddressData is everything after the 13-character "<AddressData>".
        EXPECT_EQ(q.AddressData.size(), reply->size() - 13);
    }
}

TEST(QuerydataReply, WindowsAnsiRepliesAreRead) {
    SearchRig rig;
    // 0xE9 is "é" in Windows-1252; it is expected back as the two UTF-8 bytes C3 A9.
    rig.Reply("<Confirm>Yes</Confirm><Desc1>Caf\xE9</Desc1><AddressData></AddressData>");
    Querydata q;
    q.Postcode = "RG1";
    rig.Search(q);
    EXPECT_EQ(q.Desc1, "Caf\xC3\xA9");
}

// Each header field is read as the first match in the whole reply: Desc2 is taken from inside the
// rows and "late" is ignored, while SmallMessageLine is found after them.
TEST(QuerydataReply, HeaderTagsAmongTheRowsReadAsFromTheStart) {
    Querydata q;
    // A header tag that only appears after the rows, one only inside them, one before them.
    q.ReadReply(
        "<Desc1>before</Desc1><AddressData><record><Desc2>inside</Desc2></record></AddressData>"
        "<SmallMessageLine>after</SmallMessageLine><Desc2>late</Desc2>");
    EXPECT_EQ(q.Desc1, "before");
    EXPECT_EQ(q.Desc2, "inside");
    EXPECT_EQ(q.SmallMessageLine, "after");
    // An unclosed AddressData takes the rest of the reply. Reading again on the same object clears
    // Desc1, which was "before", so no field survives from an earlier read.
    q.ReadReply("<AddressData><record>cut short");
    EXPECT_EQ(q.AddressData, "<record>cut short");
    EXPECT_EQ(q.Desc1, "");

    // Replies pieced together at random read exactly as a plain search from the start reads them.
    const char* const pieces[] = {"<AddressData>",
                                  "</AddressData>",
                                  "<Desc1>",
                                  "</Desc1>",
                                  "<Desc2>",
                                  "</Desc2>",
                                  "<record><id>1</id><Line>x</Line></record>",
                                  "a < b",
                                  "<",
                                  ">",
                                  "<Desc",
                                  "1>",
                                  "text",
                                  "<SmallMessageLine>",
                                  "</SmallMessageLine>"};
    // A fixed seed makes every round repeatable. Each step is a linear congruential update whose
    // upper bits, seed >> 16, pick the piece.
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string reply;
        // Gives 0 to 11 pieces, so empty replies are tried too.
        const int count = static_cast<int>(seed % 12);
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            reply += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
        }
        // Advanced once more so the next round's count does not reuse the last piece's seed.
        seed = seed * 1103515245u + 12345u;
        Querydata r;
        r.ReadReply(reply);
        SCOPED_TRACE(reply);
        // GetBetweenTags over the whole reply is the reference each field must match.
        EXPECT_EQ(r.Desc1, GetBetweenTags("<Desc1>", reply, "</Desc1>"));
        EXPECT_EQ(r.Desc2, GetBetweenTags("<Desc2>", reply, "</Desc2>"));
        EXPECT_EQ(r.SmallMessageLine, GetBetweenTags("<SmallMessageLine>", reply, "</SmallMessageLine>"));
        EXPECT_EQ(r.AddressData, GetBetweenTags("<AddressData>", reply, "</AddressData>"));
    }
}

}  // namespace
}  // namespace kestro
