// Account and definition requests against the loopback fixture server, the static pages, buying
// credits, and the addresses that reach the logs.
#include <gtest/gtest.h>

#include "fixtures/server_rig.h"
#include "server/request_address.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::ServerRig;

// The encoded form of a value, taking only the text of EncodeString's result; expected addresses
// and replies are built with it so rows do not spell out encodings.
std::string S(const std::string& text) { return EncodeString(text).text; }

// Account 51234, domain 1, country UK, password abc and definitions version 1.5 are the values the
// expected addresses below are built from.
struct AccountRig : ServerRig {
    AccountRig() {
        identity.COID = 51234;
        identity.CO_Domain_ID = 1;
        identity.CO_COUNTRY = "UK";
        identity.CO_Password = "abc";
        definitions.version = 1.5;
    }
};

TEST(RequestInformationFromServer, ConfirmationAndReplies) {
    const struct {
        const char* name;
        std::string reply;
        bool acceptAny;
        bool ok;
        std::string handedBack;
        // The one critical message expected, or nullptr when none may be shown.
        const char* shown;
    } cases[] = {
        {"confirmed", "<Confirm>Yes</Confirm>", false, true, "<Confirm>Yes</Confirm>", nullptr},
        {"lower-case element counts", "<confirm>Yes</confirm>", false, true, "<confirm>Yes</confirm>",
         nullptr},
        {"ampersand entities unescaped", "<Confirm>Yes</Confirm><a>B &amp; Q &amp;amp;</a>", false, true,
         "<Confirm>Yes</Confirm><a>B & Q &amp;</a>", nullptr},
        {"refused", "<Confirm>No</Confirm><ErrorMessage>Bad account</ErrorMessage>", false, false,
         "<Confirm>No</Confirm><ErrorMessage>Bad account</ErrorMessage>", "Error : Bad account"},
        {"refused but any reply accepted", "<ErrorMessage>x</ErrorMessage>", true, true,
         "<ErrorMessage>x</ErrorMessage>", nullptr},
        {"binary without tags, read as Windows-1252", std::string("\0\x01\xfe", 3), false, false,
         std::string("\0\x01\xC3\xBE", 4), "Error : "},
    };
    // Confirm is matched without regard to case here, unlike GetBetweenTags. &amp; is undone once,
    // so &amp;amp; comes back as &amp;. A refusal shows "Error : " followed by the ErrorMessage
    // text, and acceptAny makes a reply without a confirmation succeed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountRig rig;
        rig.Reply(c.reply);
        std::string reply;
        // Built on the rig's base address so the request reaches the loopback fixture.
        EXPECT_EQ(rig.talk.RequestInformationFromServer(rig.addresses.BaseAddress() + "/x.aspx", reply,
                                                        c.acceptAny),
                  c.ok);
        EXPECT_EQ(reply, c.handedBack);
        if (c.shown) {
            ASSERT_EQ(rig.ui.messages.size(), 1u);
            EXPECT_EQ(rig.ui.messages[0].text, c.shown);
            EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Critical);
        } else {
            EXPECT_TRUE(rig.ui.messages.empty());
        }
    }
}

// With no reply inside the 0.3-second time-out the call fails and leaves reply as it was. It asks
// the internet-advice question and, because the answer is yes, opens the Firewall page's address.
TEST(RequestInformationFromServer, NoReplyOffersTheFirewallPage) {
    AccountRig rig;
    rig.transport.TimeoutSeconds = 0.3;
    rig.ui.answer = true;
    rig.NoReply();
    std::string reply = "untouched";
    EXPECT_FALSE(rig.talk.RequestInformationFromServer(rig.addresses.BaseAddress() + "/x.aspx", reply, true));
    EXPECT_EQ(reply, "untouched");
    ASSERT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_EQ(rig.ui.questions[0], InternetAdviceText());
    ASSERT_EQ(rig.ui.opened.size(), 1u);
    EXPECT_EQ(rig.ui.opened[0], rig.talk.LookUpStaticPage("Firewall").address);
}

// With the debug log on, the text of every .log file is gathered. Neither encoded password may
// appear, while the masked Ps and Nw parameters show the request was logged.
TEST(RequestInformationFromServer, LoggedAddressesCarryNoPassword) {
    AccountRig rig;
    rig.state.DebugLogOn = true;
    rig.Reply("<Confirm>Yes</Confirm>");
    EXPECT_TRUE(rig.talk.ChangePassword("old secret", "new secret"));
    std::string logs;
    for (const auto& [path, text] : rig.files.All()) {
        // Keeps only paths ending in .log; the length check keeps substr within the path.
        if (path.size() > 4 && path.substr(path.size() - 4) == ".log") logs += text;
    }
    EXPECT_NE(logs.find("RequestInformationFromServer"), std::string::npos);
    EXPECT_EQ(logs.find(S("old secret")), std::string::npos);
    EXPECT_EQ(logs.find(S("new secret")), std::string::npos);
    EXPECT_NE(logs.find("Ps=***&Nw=***"), std::string::npos);
}

// ps, p, Ps and Nw are masked, while us, pv and cp keep their values although pv and cp begin with
// p, so parameter names are matched whole.
TEST(MaskPasswords, ReplacesOnlyPasswordValues) {
    EXPECT_EQ(MaskPasswords("http://s/a.aspx?co=1&ps=AB&us=CD&p=EF&Ps=GH&Nw=IJ&pv=3&cp=KL"),
              "http://s/a.aspx?co=1&ps=***&us=CD&p=***&Ps=***&Nw=***&pv=3&cp=KL");
    // An address without a query string is returned as it is.
    EXPECT_EQ(MaskPasswords("http://s/a.aspx"), "http://s/a.aspx");
}

// Letters, digits and -._~ pass unchanged. Every other byte, including each byte of a multi-byte
// character, becomes % and two upper-case hex digits: a space becomes %20 and % itself becomes
// %25.
TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEncode("a b&c=d/e?f#g%h+\xC2\xA3"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25h%2B%C2%A3");
}

// Each row queues one confirmed reply per expected request and compares the paths and queries the
// server received, in order. Version {2, 7, 2} is expected to appear as pv=2.072. The
// send-definition call makes two requests, and only the second one carries the description.
TEST(TalkToServer, RequestsArriveAsTheTableSays) {
    const struct {
        const char* name;
        std::function<void(AccountRig&)> call;
        std::vector<std::string> requests;
    } cases[] = {
        {"daily totals",
         [](AccountRig& rig) { rig.talk.UpdateDailyTotals("51234", "3.1 beta"); },
         {"/AppUpdateDailyTotals.aspx?co=51234&vr=3.1%20beta"}},
        {"change address",
         [](AccountRig& rig) { rig.talk.ChangeAddress("jo@new.example"); },
         {"/ChangeAddress.aspx?COID=51234&DO=1&Ps=" + S("jo@new.example") + "&ps=" + S("abc")}},
        {"change password",
         [](AccountRig& rig) { rig.talk.ChangePassword("abc", "xyz"); },
         {"/ChangePassword.aspx?COID=51234&Ps=" + S("abc") + "&Nw=" + S("xyz") + "&DO=1"}},
        {"download definitions",
         [](AccountRig& rig) { rig.talk.DownloadNewDefinions(); },
         {"/GetDefinitions.aspx?pv=2.072&co=UK"}},
        {"update definitions",
         [](AccountRig& rig) { rig.talk.UpdateDefintions(); },
         {"/GetDefinitions.aspx?ver=1.5&CO=UK"}},
        {"send definition",
         [](AccountRig& rig) { rig.talk.SendDefTOServer("def", "win", "desc", "title", "wtext"); },
         {"/SendDefinition.aspx?CO=51234&DOID=1&D=" + S("def") + "&W=" + S("win") + "&Ti=" + S("title") +
              "&Wt=" + S("wtext") + "&Ps=" + S("abc"),
          "/SendDefinition.aspx?CO=51234&D=" + S("def") + "&De=" + S("desc") + "&Ps=" + S("abc")}},
        {"existing account",
         [](AccountRig& rig) { rig.talk.GetExitistingAccount("777", "pw"); },
         {"/GetExistingAccount.aspx?COID=" + S("777") + "&Ps=" + S("pw")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountRig rig;
        rig.state.Version = {2, 7, 2};
        // Queuing as many confirmations as expected requests lets the two-request row reach its
        // second request.
        for (std::size_t i = 0; i < c.requests.size(); ++i) rig.Reply("<Confirm>Yes</Confirm>");
        c.call(rig);
        EXPECT_EQ(rig.Requests(), c.requests);
    }
    AccountRig rig;
    // getCreateAccountURL only builds the address and sends nothing, so no reply is queued.
    EXPECT_EQ(rig.talk.getCreateAccountURL(), rig.addresses.BaseAddress() + "/CreateAccount.aspx?");
}

TEST(TalkToServer, ExistingAccountFillsTheIdentity) {
    AccountRig rig;
    // Dealer_ID starts at 4, so reading 15 afterwards shows CO_REID from the reply overwrites it.
    rig.identity.Dealer_ID = 4;
    rig.Reply(
        "<Confirm>Yes</Confirm><CO_COMPANY>" + S("B&Q") +
        "</CO_COMPANY><CO_CustomerChargeOption>3"
        "</CO_CustomerChargeOption><CO_COUNTY>Kent</CO_COUNTY><CO_COUNTRY>UK</CO_COUNTRY><CO_Domain_ID>x"
        "</CO_Domain_ID><CO_e_mail_address>a@b.c</CO_e_mail_address><CO_LINE1>1 Road</CO_LINE1>"
        "<CO_TOWN>Dover</CO_TOWN><CO_Contact_Name>Al</CO_Contact_Name><CO_POSTCODE>CT1 1AA</CO_POSTCODE>"
        "<CO_Source_ID>2</CO_Source_ID><CO_REID>15</CO_REID>");
    ASSERT_TRUE(rig.talk.GetExitistingAccount("777", "pw"));
    const IdentityClass& id = rig.identity;
    EXPECT_EQ(id.COID, 777);
    EXPECT_EQ(id.CO_Password, "pw");
    EXPECT_EQ(id.CO_COMPANY, "B&Q");
    // Numeric fields arrive as text and are converted, so "3" becomes 3.
    EXPECT_EQ(id.CustomerChargeOption, 3);
    EXPECT_EQ(id.CO_Domain_ID, 1);  // "x" does not convert: kept
    EXPECT_EQ(id.CO_e_mail_address, "a@b.c");
    EXPECT_EQ(id.CO_POSTCODE, "CT1 1AA");
    EXPECT_EQ(id.CO_Contact_Name, "Al");
    EXPECT_EQ(id.CO_Source_ID, 2);
    EXPECT_EQ(id.Dealer_ID, 15);
    // A second IdentityClass on the same services reads back what the call saved: the account id
    // and password from the call's arguments.
    IdentityClass saved(rig.services);
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(saved.COID, 777);
    EXPECT_EQ(saved.CO_Password, "pw");
}

// Values that hold tag characters, whether sent plain or encoded, are refused one field at a time.
// The old e-mail address and company stay, the plain town is taken, and each refusal is logged.
// The saved file still yields the caller's password and a thoroughfare licence of 0.
TEST(TalkToServer, AccountValuesHoldingTagsAreRefused) {
    AccountRig rig;
    rig.identity.CO_e_mail_address = "jo@old.example";
    rig.identity.CO_COMPANY = "Old Ltd";
    // Read by the first occurrence of each tag, License.xml would give this e-mail address's
    // password and thoroughfare licence once it was loaded again.
    const std::string carried =
        "<CO_Password>" + S("stolen") + "</CO_Password><UseThorughfareLicense>1</UseThorughfareLicense>";
    rig.Reply("<Confirm>Yes</Confirm><CO_e_mail_address>" + carried +
              "</CO_e_mail_address><CO_COMPANY>" + S("A <b>") + "</CO_COMPANY><CO_TOWN>Dover</CO_TOWN>");
    ASSERT_TRUE(rig.talk.GetExitistingAccount("777", "pw"));
    EXPECT_EQ(rig.identity.CO_e_mail_address, "jo@old.example");
    EXPECT_EQ(rig.identity.CO_COMPANY, "Old Ltd");
    EXPECT_EQ(rig.identity.CO_TOWN, "Dover");
    EXPECT_NE(rig.ErrorLog().find("<CO_e_mail_address> from the server holds"), std::string::npos);
    EXPECT_NE(rig.ErrorLog().find("<CO_COMPANY> from the server holds"), std::string::npos);
    IdentityClass reloaded(rig.services);
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.CO_Password, "pw");
    EXPECT_EQ(reloaded.UseThorughfareLicense, 0);
    EXPECT_EQ(reloaded.CO_e_mail_address, "jo@old.example");
}

// License.xml is read with its lines joined: a value is taken as the file will give it back.
TEST(TalkToServer, AccountValuesLoseTheirLineBreaks) {
    // Carriage returns and line feeds are removed wherever they sit, so "Mars\rby" becomes
    // "Marsby". The reloaded licence text then matches the one in memory.
    AccountRig rig;
    rig.Reply("<Confirm>Yes</Confirm><CO_TOWN>Mars\rby</CO_TOWN><CO_LINE1>1 High St\r\n</CO_LINE1>"
              "<CO_LINE2>\nFloor 2</CO_LINE2>");
    ASSERT_TRUE(rig.talk.GetExitistingAccount("777", "pw"));
    EXPECT_EQ(rig.identity.CO_TOWN, "Marsby");
    EXPECT_EQ(rig.identity.CO_LINE1, "1 High St");
    EXPECT_EQ(rig.identity.CO_LINE2, "Floor 2");
    IdentityClass reloaded(rig.services);
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.LicenseText(), rig.identity.LicenseText());
}

// A reply is saved only when its DefinitionsVersion is above zero; 0 or a missing element saves
// nothing and the call returns false.
TEST(TalkToServer, DefinitionUpdatesNeedAPositiveVersion) {
    const struct {
        const char* reply;
        bool written;
    } cases[] = {
        {"<Confirm>Yes</Confirm><DefinitionsVersion>2.25</DefinitionsVersion><DefData/>", true},
        {"<Confirm>Yes</Confirm><DefinitionsVersion>0</DefinitionsVersion>", false},
        {"<Confirm>Yes</Confirm>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        AccountRig rig;
        rig.Reply(c.reply);
        EXPECT_EQ(rig.talk.UpdateDefintions(), c.written);
        // What is saved is the whole reply text.
        EXPECT_EQ(rig.definitions.saved, c.written ? std::vector<std::string>{c.reply} : std::vector<std::string>{});
    }
}

// The client with its real definitions store: downloaded definitions go through its check.
struct StoreRig : AccountRig {
    // Points the client at the session's real store and seeds Definitions.xml at version 1.5, so a
    // refused download can be seen leaving both the old file and the old version.
    StoreRig() {
        talk.SetDefinitionStore(&session.store);
        session.definitions.DefinitionsVersion = 1.5;
        files.Put(kDefinitionsPath, kOldDefinitions);
    }
    static constexpr const char* kDefinitionsPath = "C:\\Kestro\\Definitions.xml";
    static constexpr const char* kOldDefinitions =
        "<DefinitionsVersion>1.5</DefinitionsVersion><DefData><ID>101</ID><Desc>Notepad</Desc>"
        "<WindowDef>+NOTEPAD</WindowDef><def>Notepad,,20,,,,,,,,,,1,LINE1,{enter},,</def></DefData>";
};

// Builds a version-2 reply with the seeded first definition plus definition 9999, whose window
// condition and definition string vary by row.
std::string DefinitionsReply(const std::string& windowDef, const std::string& def) {
    return "<Confirm>Yes</Confirm><DefinitionsVersion>2</DefinitionsVersion><DefData>"
           "<ID>101</ID><Desc>Notepad</Desc><WindowDef>+NOTEPAD</WindowDef><def>Notepad,,20,,,,,,,,,,1,LINE1,,,</def>"
           "<ID>9999</ID><Desc>Any</Desc><WindowDef>" +
           windowDef + "</WindowDef><def>" + def + "</def></DefData>";
}

// Each row goes through both the search download and the update. A refused reply keeps the old
// file and version 1.5, logs the reason after a common prefix, and records no upgrade step. The
// refused rows cover window conditions with fewer than three letters or digits and key strings
// that press Ctrl+Esc, Alt+F4, Alt+Tab or Ctrl+A.
TEST(TalkToServer, DownloadedDefinitionsThatCouldLeaveTheTargetAreRefused) {
    const struct {
        const char* name;
        std::string reply;
        const char* logged;  // nullptr: saved and loaded
    } cases[] = {
        {"the reply that typed into the Start menu",
         DefinitionsReply("+ - ", "Any,,9999,^{ESC},,,,,,,,,0,,cmd /c calc~,,"),
         "definition 9999 (Any): its first window condition \"+ - \" holds fewer than 3 letters or digits"},
        {"Ctrl+Esc before the fields", DefinitionsReply("+MYCRM", "Any,,30,^{ESC},,,,,,,,,1,LINE1,,,"),
         "definition 9999 (Any): its key string \"^{ESC}\" presses Ctrl+Esc"},
        {"Alt+F4 after a field", DefinitionsReply("+MYCRM", "Any,,30,,,,,,,,,,1,LINE1,%{f4},,"),
         "its key string \"%{f4}\" presses Alt+F4"},
        {"Alt+Tab before a field", DefinitionsReply("+MYCRM", "Any,,30,,,,,,,,,,1,LINE1,,{tab}%{TAB},"),
         "presses Alt+Tab"},
        {"a two-letter window condition", DefinitionsReply("+AB,FC_MC=CONTACT", "Any,,30,,,,,,,,,,1,LINE1,,,"),
         "its first window condition \"+AB\" holds fewer than 3 letters or digits"},
        {"a definition for every window that runs a command",
         DefinitionsReply(">APP", "Any,,20,,,,,,,,,,1,LINE1,echo written-by-hostile-server>x{enter},"),
         "definition 9999 (Any): its window definition \">APP\" holds for a window that names no application"},
        {"a field cleared first", DefinitionsReply("+MYCRM", "Any,,20,^a{del},,,,,,,,,1,LINE1,,,"),
         "its key string \"^a{del}\" presses Ctrl+A"},
        {"keys that move between fields", DefinitionsReply(">MYCRM", "Any,,30,{HOME},~,+{TAB},{pgdn},,,,,,1,LINE1,{tab},,"),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted row shows that movement keys such as {HOME}, ~, +{TAB}, {pgdn} and {tab}
        // pass the check.
        for (bool search : {true, false}) {
            SCOPED_TRACE(search ? "after a search" : "update");
            StoreRig rig;
            rig.Reply(c.reply);
            const bool saved = search ? rig.talk.DownloadNewDefinions() : rig.talk.UpdateDefintions();
            EXPECT_EQ(saved, c.logged == nullptr);
            EXPECT_EQ(rig.files.Get(StoreRig::kDefinitionsPath), c.logged ? StoreRig::kOldDefinitions : c.reply);
            if (c.logged) {
                EXPECT_NE(rig.ErrorLog().find("Downloaded definitions refused, Definitions.xml kept: "),
                          std::string::npos);
                EXPECT_NE(rig.ErrorLog().find(c.logged), std::string::npos) << rig.ErrorLog();
                EXPECT_DOUBLE_EQ(rig.session.definitions.DefinitionsVersion, 1.5);
                EXPECT_TRUE(rig.ui.steps.empty());  // no "Upgraded your Definitions"
            } else if (search) {
                EXPECT_DOUBLE_EQ(rig.session.definitions.DefinitionsVersion, 2);
                EXPECT_EQ(rig.session.definitions.GetDecription(21), "Any");
            }
        }
    }
}

// A refused reply saves nothing, keeps version 1.5 and leaves the store uninitialised. A reply
// with a version but no Confirm element is still taken: it is saved whole, initialised once, and
// reported with four decimals, so 12.5 shows as V12.5000.
TEST(TalkToServer, DownloadedDefinitionsGoToTheStore) {
    {
        SCOPED_TRACE("a reply without definitions leaves the store alone");
        AccountRig rig;
        rig.Reply("<Confirm>No</Confirm><ErrorMessage>Maintenance</ErrorMessage>");
        EXPECT_FALSE(rig.talk.DownloadNewDefinions());
        EXPECT_DOUBLE_EQ(rig.definitions.version, 1.5);
        EXPECT_TRUE(rig.definitions.saved.empty());
        EXPECT_EQ(rig.definitions.inits, 0);
    }
    AccountRig rig;
    rig.Reply("<DefinitionsVersion>12.5</DefinitionsVersion><DefData>x</DefData>");
    EXPECT_TRUE(rig.talk.DownloadNewDefinions());
    EXPECT_DOUBLE_EQ(rig.definitions.version, 12.5);
    EXPECT_EQ(rig.definitions.saved,
              std::vector<std::string>{"<DefinitionsVersion>12.5</DefinitionsVersion><DefData>x</DefData>"});
    EXPECT_EQ(rig.definitions.inits, 1);
    EXPECT_EQ(rig.ui.steps, std::vector<std::string>{"status Upgraded your Definitions to V12.5000"});
}

// Most keys map to server pages carrying the account id 51234 and domain 1, while ManageAccount
// sends the id encoded. HomePage uses the live base address. A key that is itself an address comes
// back as that address with an empty title.
TEST(StaticPages, KeysOpenTheirPages) {
    AccountRig rig;
    const std::string server = rig.addresses.BaseAddress();
    const struct {
        const char* key;
        std::string address;
        const char* title;
    } cases[] = {
        {"mnuStatement", server + "/ReportStatement.aspx?ID=51234&DO=1&rep=1", "Statement report"},
        {"ManageAccount", server + "/WebAccountLogin.aspx?do=1&id=" + S("51234"),
         "Manage my account on-line"},
        {"mnuSugestApp", server + "/SugestApp.aspx?ID=51234&DO=1",
         "Suggest an Application to interface with"},
        {"UseageReports", server + "/ReportUseAge.aspx?ID=51234&DO=1&rep=1", "Useage report"},
        {"mnuSupportQ", server + "/SupportQ.aspx?ID=51234&DO=1", "Support Question"},
        // The help pages come from the live server unless a web site of the maker's is set.
        {"HomePage", rig.addresses.Bases().live + "/", "Home Page"},
        {"http://elsewhere.example/page", "http://elsewhere.example/page", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const StaticPage page = rig.talk.LookUpStaticPage(c.key);
        EXPECT_EQ(page.address, c.address);
        EXPECT_EQ(page.title, c.title);
    }
    // Once the machine key names a maker web site, Terms is built from it as terms.htm, and the
    // site's trailing slash is not doubled.
    rig.registry.WriteString(RegRoot::LocalMachine, "SOFTWARE\\Quorvel", "MakerWebSite", "http://maker.test/",
                             false);
    EXPECT_EQ(rig.talk.LookUpStaticPage("Terms").address, "http://maker.test/terms.htm");
}

// A declined question opens nothing but still records a show step. With no internet access the
// question gains a warning and, answered yes, the page opens. With true as the second argument no
// question is asked and ReturnedData is cleared.
TEST(StaticPages, AskBeforeLeavingForTheBrowser) {
    AccountRig rig;
    rig.talk.GotoStaticPage("FAQ", false);
    ASSERT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_EQ(
        rig.ui.questions[0],
        "This option will take you to our web site and display a page on 'Frequently Asked Questions'\r\n\r\n"
        "Continue?");
    EXPECT_TRUE(rig.ui.opened.empty());
    EXPECT_EQ(rig.ui.steps, std::vector<std::string>{"show"});

    rig.ui.answer = true;
    rig.link.NoInternet = true;
    rig.talk.GotoStaticPage("FAQ", false);
    EXPECT_NE(rig.ui.questions[1].find("You may not have internet access?   Continue?"), std::string::npos);
    EXPECT_EQ(rig.ui.opened.size(), 1u);

    rig.talk.GotoStaticPage("Terms", true);
    EXPECT_EQ(rig.ui.questions.size(), 2u);
    EXPECT_EQ(rig.ui.steps.back(), "clear ReturnedData");
    EXPECT_EQ(rig.ui.opened.size(), 2u);
}

// Without a BuyMoreCreditsURL a yes answer opens nothing and asks for a search first. With the
// address set and true passed, no question is asked and that address opens. Over both calls the
// recorded steps are hide, hide and clear ReturnedData.
TEST(BuyCredits, NeedsTheAddressOfASearchReply) {
    AccountRig rig;
    rig.ui.answer = true;
    rig.talk.DisplayBuyMoreCredits(false);
    EXPECT_TRUE(rig.ui.opened.empty());
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].text, "Please perform a search before trying to buy credits");
    EXPECT_EQ(rig.ui.questions[0],
              "This option will take you to our secure web site to buy lookup credits using your credit "
              "card.\r\n\r\n"
              "Continue?");

    rig.identity.BuyMoreCreditsURL = "https://buy.example/?id=1";
    rig.talk.DisplayBuyMoreCredits(true);
    EXPECT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_EQ(rig.ui.opened, std::vector<std::string>{"https://buy.example/?id=1"});
    EXPECT_EQ(rig.ui.steps, (std::vector<std::string>{"hide", "hide", "clear ReturnedData"}));
}

// Only web pages are opened from what the server sends: a page address, the buy-credits address and a
// tip's link could otherwise start a program or open a network share.
TEST(StaticPages, OnlyWebAddressesAreOpened) {
    const struct {
        const char* address;
        bool opened;
    } cases[] = {{"https://buy.example/?id=1", true},
                 {"HTTP://EXAMPLE.COM/", true},
                 {"C:\\Windows\\System32\\calc.exe", false},
                 {"\\\\server\\share\\run.exe", false},
                 {"file:///C:/Windows/System32/calc.exe", false},
                 {"javascript:alert(1)", false},
                 {"https://example.com/\r\nC:\\x.exe", false}};
    // Each address is tried as a tip's page key and as the buy-credits address. http and https
    // open in any letter case, and a line break after a valid start is refused. Every refusal logs
    // "not a web page".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsWebAddress(c.address), c.opened);
        AccountRig tip;
        tip.talk.GotoStaticPage(c.address, true);  // a tip's link is looked up as a page key
        AccountRig buy;
        buy.identity.BuyMoreCreditsURL = c.address;
        buy.talk.DisplayBuyMoreCredits(true);
        for (AccountRig* rig : {&tip, &buy}) {
            EXPECT_EQ(rig->ui.opened.size(), c.opened ? 1u : 0u);
            EXPECT_EQ(rig->ErrorLog().find("not a web page") != std::string::npos, !c.opened);
        }
    }
}

// A confirmed reply to the daily-totals request passes: Result becomes 1, one confirmation message
// is shown and the step is recorded in CurrentStep.
TEST(InternetAccessTestWindow, PassesOnAConfirmedReply) {
    AccountRig rig;
    InternetAccessTest window = OpenInternetAccessTest("Kestro");
    EXPECT_EQ(window.Caption, "Kestro test internet access");
    EXPECT_EQ(window.Labels[0], "Kestro has been installed or upgraded.  ");
    rig.Reply("<Confirm>Yes</Confirm>");
    RunInternetAccessTest(window, rig.talk, rig.link, 51234, "3.1.0");
    EXPECT_EQ(rig.Requests(), std::vector<std::string>{"/AppUpdateDailyTotals.aspx?co=51234&vr=3.1.0"});
    EXPECT_EQ(rig.state.CurrentStep, "Test firewall : 0 GetCredit ");
    EXPECT_EQ(window.Status, "Passed!!!");
    EXPECT_EQ(window.Result, 1);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].text, "Internet access has been tested!");
}

// An unconfirmed reply fails with Result 0 and the raw reply copied to the clipboard. Cancelling
// then follows the user's answer: false for no, true for yes.
TEST(InternetAccessTestWindow, FailurePutsTheReplyOnTheClipboard) {
    AccountRig rig;
    InternetAccessTest window = OpenInternetAccessTest("Kestro");
    rig.Reply("<html>blocked by proxy</html>");
    RunInternetAccessTest(window, rig.talk, rig.link, 51234, "3.1.0");
    EXPECT_EQ(window.Result, 0);
    EXPECT_EQ(window.Status, "Failed Test: Please allow access to internet!");
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].caption, "Failed...");
    EXPECT_EQ(rig.ui.steps, std::vector<std::string>{"clipboard <html>blocked by proxy</html>"});
    rig.ui.answer = false;
    EXPECT_FALSE(CancelInternetAccessTest(window, rig.link));
    rig.ui.answer = true;
    EXPECT_TRUE(CancelInternetAccessTest(window, rig.link));
}

// Each &amp; becomes & once and the output is not scanned again, so &amp;amp; gives &amp; while a
// lone & or an unfinished &amp stays as it is.
TEST(UnescapeAmpersands, ReplacesEachEntityOnceInOnePass) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{"Smith &amp; Co", "Smith & Co"},
                 {"&amp;amp;", "&amp;"},
                 {"&amp", "&amp"},
                 {"a&amp;&amp;b&", "a&&b&"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(UnescapeAmpersands(c.text), c.expected) << c.text;
    // Sized so that work growing with the square of the text would run into the test's time-out.
    std::string many;
    for (int i = 0; i < 800000; ++i) many += "&amp;";
    // 800000 entities, four million bytes in all, shrink to 800000 ampersands.
    EXPECT_EQ(UnescapeAmpersands(many), std::string(800000, '&'));
}

}  // namespace
}  // namespace kestro
