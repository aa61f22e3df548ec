// The account identity in License.xml, the program identity in ProgramIdentity.xml, and account
// creation against the loopback fixture server.
#include <gtest/gtest.h>

#include "fixtures/server_rig.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::ServerRig;

// Gives each License.xml field a distinct value so the layout test can tell the elements apart;
// two values hold "&", which the expected file shows written unchanged, and CO_LINE3 is empty to
// cover an empty element.
void FillAccount(IdentityClass& id) {
    id.COID = 51234;
    id.CO_e_mail_address = "jo@example.co.uk";
    id.CO_Password = "abc";
    id.CO_COMPANY = "Smith & Sons Ltd";
    id.CO_LINE1 = "1 High Street";
    id.CO_LINE2 = "Floor 2";
    id.CO_LINE3 = "";
    id.CO_TOWN = "Reading";
    id.CO_COUNTY = "Berkshire";
    id.CO_POSTCODE = "RG1 1AA";
    id.CO_COUNTRY = "UK";
    id.CO_Domain_ID = 1;
    id.CustomerChargeOption = 2;
    id.BuyMoreCreditsURL = "https://buy.example/?a=1&b=2";
    id.UseThorughfareLicense = 1;
    id.Dealer_ID = 77;
}

// Pins the bytes Save writes: a data root, a three-space indent, CRLF line ends and a fixed
// element order. The postcode goes under CO_POSTCODE_ZIP, and the password is stored scrambled, so
// "abc" is expected as "666333", never as typed.
TEST(License, IsWrittenInItsFixedLayout) {
    ServerRig rig;
    FillAccount(rig.identity);
    ASSERT_TRUE(rig.identity.Save());
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\License.xml"),
              "<data>\r\n"
              "   <COID>51234</COID>\r\n"
              "   <CO_e_mail_address>jo@example.co.uk</CO_e_mail_address>\r\n"
              "   <CO_Password>666333</CO_Password>\r\n"
              "   <CO_COMPANY>Smith & Sons Ltd</CO_COMPANY>\r\n"
              "   <CO_LINE1>1 High Street</CO_LINE1>\r\n"
              "   <CO_LINE2>Floor 2</CO_LINE2>\r\n"
              "   <CO_LINE3></CO_LINE3>\r\n"
              "   <CO_TOWN>Reading</CO_TOWN>\r\n"
              "   <CO_COUNTY>Berkshire</CO_COUNTY>\r\n"
              "   <CO_POSTCODE_ZIP>RG1 1AA</CO_POSTCODE_ZIP>\r\n"
              "   <CO_COUNTRY>UK</CO_COUNTRY>\r\n"
              "   <CO_Domain_ID>1</CO_Domain_ID>\r\n"
              "   <CustomerChargeOption>2</CustomerChargeOption>\r\n"
              "   <BuyMoreCreditsURL>https://buy.example/?a=1&b=2</BuyMoreCreditsURL>\r\n"
              "   <UseThorughfareLicense>1</UseThorughfareLicense>\r\n"
              "   <Dealer_ID>77</Dealer_ID>\r\n"
              "</data>\r\n");
}

// Save followed by a fresh load must give back every field: LicenseText of both objects must
// match, and the password mixes a space, punctuation and a non-ASCII character. A second
// IdentityClass is used so nothing passes from values still held in memory.
TEST(License, SavedAccountLoadsBackWhole) {
    ServerRig rig;
    FillAccount(rig.identity);
    rig.identity.CO_Password = "p\xC3\xA5ss word!~";  // "å": a Windows-1252 character beyond ASCII
    ASSERT_TRUE(rig.identity.Save());
    IdentityClass loaded(rig.services);
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.LicenseText(), rig.identity.LicenseText());
    EXPECT_EQ(loaded.CO_Password, rig.identity.CO_Password);
    EXPECT_EQ(loaded.CO_POSTCODE, "RG1 1AA");
    EXPECT_EQ(loaded.Dealer_ID, 77);
}

// Each case starts from set values and checks which survive a damaged file; load returns true in
// every case. COID, CO_Domain_ID and CustomerChargeOption keep their earlier values when their
// element is missing, empty or not a number. Dealer_ID falls to 0 when its element is missing, and
// CO_TOWN is always cleared.
TEST(License, DamagedFileLoadsWhatItCan) {
    const struct {
        const char* name;
        std::string file;
        std::int32_t coid;
        std::string email;
        std::int32_t domain;
        std::int32_t dealer;
        // CustomerChargeOption is 16-bit, so 99999 is out of range and the earlier 3 is kept,
        // while Dealer_ID takes 12 from "12x" and -3 from " -3".
        std::int16_t charge;
    } cases[] = {
        {"empty file", "", 9, "", 5, 0, 3},
        {"cut off inside the e-mail", "<data>\r\n   <COID>12</COID>\r\n   <CO_e_mail_address>jo@ex", 12,
         "jo@ex", 5, 0, 3},
        {"non-numeric numbers keep their values",
         "<COID>abc</COID><CO_Domain_ID></CO_Domain_ID><Dealer_ID>12x</"
         "Dealer_ID><CustomerChargeOption>99999</CustomerChargeOption>",
         9, "", 5, 12, 3},
        {"blanks around numbers", "<COID> 44 </COID><CO_Domain_ID>2</CO_Domain_ID><Dealer_ID> -3</Dealer_ID>",
         44, "", 2, -3, 3},
        {"binary noise", std::string("\0\xff<COID>7\0</COID>", 16), 9, "", 5, 0, 3},
    };
    // A fresh rig per case keeps files and values from leaking between cases; SCOPED_TRACE names
    // the case in each failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        rig.files.Put("C:\\Kestro\\License.xml", c.file);
        rig.identity.COID = 9;
        rig.identity.CO_Domain_ID = 5;
        rig.identity.Dealer_ID = 8;
        rig.identity.CustomerChargeOption = 3;
        rig.identity.CO_TOWN = "Old";
        EXPECT_TRUE(rig.identity.load());
        EXPECT_EQ(rig.identity.COID, c.coid);
        EXPECT_EQ(rig.identity.CO_e_mail_address, c.email);
        EXPECT_EQ(rig.identity.CO_Domain_ID, c.domain);
        EXPECT_EQ(rig.identity.Dealer_ID, c.dealer);
        EXPECT_EQ(rig.identity.CustomerChargeOption, c.charge);
        EXPECT_EQ(rig.identity.CO_TOWN, "");
    }
}

// A password that loads is one that saves again: a stored value that is no scrambled text (a pair
// below 16 read as a control character, a code with no character) is not taken as the password.
TEST(License, WhateverPasswordLoadsSavesAgain) {
    const struct {
        const char* name;
        std::string scrambled;
        std::string password;
    } cases[] = {
        {"a scrambled password", "666333", "abc"},
        {"pair 00, a NUL character", "00", ""},
        {"pair 0F, a control character", "0F", ""},
        {"not scrambled at all", "secret", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        rig.files.Put("C:\\Kestro\\License.xml", "<data><COID>12</COID><CO_Password>" + c.scrambled +
                                                     "</CO_Password></data>");
        ASSERT_TRUE(rig.identity.load());
        EXPECT_EQ(rig.identity.CO_Password, c.password);
        // Save succeeding in every case shows that load never keeps a password it could not
        // scramble again; the failed-save test shows Save failing on a control-character password.
        EXPECT_TRUE(rig.identity.Save());
    }
}

// A missing License.xml gives false, leaves COID at 5 and logs the full path.
TEST(License, MissingFileIsLoggedAndChangesNothing) {
    ServerRig rig;
    rig.identity.COID = 5;
    EXPECT_FALSE(rig.identity.load());
    EXPECT_EQ(rig.identity.COID, 5);
    EXPECT_NE(rig.ErrorLog().find("Cannot find C:\\Kestro\\License.xml"), std::string::npos);
}

// Each of three failures leaves the earlier file byte for byte: the write fails, the password
// can't be scrambled, or a field holds tag characters.
TEST(License, FailedSaveKeepsThePreviousFile) {
    ServerRig rig;
    rig.files.Put("C:\\Kestro\\License.xml", "<data><COID>1</COID></data>");
    FillAccount(rig.identity);
    // Writes fail only until FailWrites(false), so the two later refusals come from Save's own
    // checks.
    rig.files.FailWrites(true);
    EXPECT_FALSE(rig.identity.Save());
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\License.xml"), "<data><COID>1</COID></data>");
    rig.files.FailWrites(false);
    rig.identity.CO_Password = "bell\x07";  // can't be scrambled: refused, the old file stays
    EXPECT_FALSE(rig.identity.Save());
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\License.xml"), "<data><COID>1</COID></data>");
    // A value holding "<" or ">" could add elements of its own to the file: refused and logged.
    rig.identity.CO_Password = "abc";
    rig.identity.CO_COMPANY = "Smith & Sons <Ltd>";
    EXPECT_FALSE(rig.identity.Save());
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\License.xml"), "<data><COID>1</COID></data>");
    EXPECT_NE(rig.files.Get("C:\\Kestro\\Error1.log").find("License.xml not written: <CO_COMPANY>"), std::string::npos);
}

// Values missing from ProgramIdentity.xml come from defaults. The empty Country_UK still gives
// "United Kingdom", Country_US is taken as written, the absent CAP1 stays empty, and both captions
// are defaults. ServiceName is set only by load(true).
TEST(ProgramIdentity, DefaultsAndFile) {
    ServerRig rig;
    rig.files.Put("C:\\Kestro\\ProgramIdentity.xml",
                  "<data>\r\n<Country_UK></Country_UK>\r\n<Country_US>USA</Country_US>\r\n<CAP0>1</CAP0>\r\n"
                  "<CAP3>1</CAP3>\r\n<UseClipboard>1</UseClipboard>\r\n</data>\r\n");
    ProgramIdentityClass& p = rig.programIdentity;
    EXPECT_EQ(p.load(false), "Kestro PostCode Lookup Service");
    EXPECT_EQ(p.Country_UK, "United Kingdom");
    EXPECT_EQ(p.Country_US, "USA");
    EXPECT_EQ(p.CAP0, "1");
    EXPECT_EQ(p.CAP1, "");
    EXPECT_EQ(p.CAP3, "1");
    EXPECT_EQ(p.UseClipboard, "1");
    EXPECT_EQ(p.PasteCaptionPrefix, "Paste to ");
    EXPECT_EQ(p.HotKeyCaption, "Ctrl+Alt+S");
    EXPECT_EQ(p.ServiceName, "");
    p.load(true);
    EXPECT_EQ(p.ServiceName, "Postcode Lookup Service");
    // SaveCountryNames rewrites the whole file: both countries, then CAP0 to CAP4 in order with
    // absent ones written empty, then UseClipboard, each line CRLF-ended.
    ASSERT_TRUE(p.SaveCountryNames());
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\ProgramIdentity.xml"),
              "<data>\r\n<Country_UK>United "
              "Kingdom</Country_UK>\r\n<Country_US>USA</Country_US>\r\n<CAP0>1</CAP0>\r\n"
              "<CAP1></CAP1>\r\n<CAP2></CAP2>\r\n<CAP3>1</CAP3>\r\n<CAP4></CAP4>\r\n<UseClipboard>1</"
              "UseClipboard>\r\n"
              "</data>\r\n");

    // With no file, Country_US takes its default "YES".
    ServerRig fresh;
    fresh.programIdentity.load(false);
    EXPECT_EQ(fresh.programIdentity.Country_US, "YES");
}

// Tag text in a value is refused before anything is written: false is returned, the file is
// unchanged and Error1.log names the element.
TEST(ProgramIdentity, AValueHoldingTagCharactersKeepsTheOldFile) {
    ServerRig rig;
    rig.files.Put("C:\\Kestro\\ProgramIdentity.xml", "<data>\r\n<Country_UK>UK</Country_UK>\r\n</data>\r\n");
    ProgramIdentityClass& p = rig.programIdentity;
    p.load(false);
    p.Country_UK = "<Country_US>USA";
    EXPECT_FALSE(p.SaveCountryNames());
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\ProgramIdentity.xml"), "<data>\r\n<Country_UK>UK</Country_UK>\r\n</data>\r\n");
    EXPECT_NE(rig.files.Get("C:\\Kestro\\Error1.log").find("ProgramIdentity.xml not written: <Country_UK>"),
              std::string::npos);
}

// IsAllUPPERCase reads the marker file at each call, so changes between calls show at once; only a
// non-empty file counts as on, which is why SaveAllUPPERCase(true) writes fixed text.
TEST(ProgramIdentity, AllUpperCaseFollowsTheMarkerFileOnly) {
    ServerRig rig;
    ProgramIdentityClass& p = rig.programIdentity;
    EXPECT_FALSE(p.IsAllUPPERCase());
    rig.files.Put("C:\\Kestro\\AllUPPERCase.flg", "");  // an empty marker file counts as absent
    EXPECT_FALSE(p.IsAllUPPERCase());
    rig.files.Put("C:\\Kestro\\AllUPPERCase.flg", "x");
    EXPECT_TRUE(p.IsAllUPPERCase());
    EXPECT_TRUE(p.SaveAllUPPERCase(false));
    EXPECT_FALSE(p.IsAllUPPERCase());
    EXPECT_TRUE(p.SaveAllUPPERCase(true));
    EXPECT_EQ(rig.files.Get("C:\\Kestro\\AllUPPERCase.flg"), "ALL IN UPPPER CASE");
}

// CreateNewAccount sends one GET to CreateAccount.aspx. Texts go through EncodeString and numbers
// go as they are: SID from CO_Source_ID, DID from CO_Domain_ID, ch from CustomerChargeOption and
// ht from the first argument. The empty CO_LINE3 gives a bare "l3=". A Confirm of Yes takes COID
// 900 from the reply, sets AccountCreated and shows ErrorMessage with the Information icon.
TEST(CreateNewAccount, SendsTheAccountAndReadsTheReply) {
    ServerRig rig;
    FillAccount(rig.identity);
    rig.identity.CO_Source_ID = 2;
    rig.identity.CO_Contact_Name = "Jo Smith";
    rig.Reply("<Confirm>Yes</Confirm><ErrorMessage>Welcome</ErrorMessage><COID>900</COID>");
    EXPECT_TRUE(rig.identity.CreateNewAccount(1, rig.link));
    EXPECT_EQ(rig.identity.COID, 900);
    EXPECT_TRUE(rig.identity.AccountCreated);
    // The expected URL is built with the same EncodeString rather than written out by hand.
    const auto s = [](const std::string& t) { return EncodeString(t).text; };
    const IdentityClass& id = rig.identity;
    ASSERT_EQ(rig.Requests().size(), 1u);
    EXPECT_EQ(rig.Requests()[0], "/CreateAccount.aspx?SID=2&DID=1&em=" + s(id.CO_e_mail_address) +
                                     "&ct=" + s("Jo Smith") + "&p=" + s("abc") + "&cp=" + s(id.CO_COMPANY) +
                                     "&l1=" + s(id.CO_LINE1) + "&l2=" + s(id.CO_LINE2) +
                                     "&l3=&t=" + s(id.CO_TOWN) + "&co=" + s(id.CO_COUNTY) +
                                     "&zp=" + s(id.CO_POSTCODE) + "&la=" + s("UK") + "&ch=2&ht=1");
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].text, "Welcome");
    EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Information);
}

TEST(CreateNewAccount, RefusalsAndSilence) {
    {
        SCOPED_TRACE("server's error message");
        ServerRig rig;
        // A Confirm of No returns false and shows "Error :" plus the server's message as Critical;
        // AccountCreated stays false.
        rig.Reply("<Confirm>No</Confirm><ErrorMessage>E-mail in use</ErrorMessage>");
        EXPECT_FALSE(rig.identity.CreateNewAccount(0, rig.link));
        ASSERT_EQ(rig.ui.messages.size(), 1u);
        EXPECT_EQ(rig.ui.messages[0].text, "Error :E-mail in use");
        EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Critical);
        EXPECT_FALSE(rig.identity.AccountCreated);
    }
    {
        SCOPED_TRACE("a page instead of an answer is shown as text, never opened");
        ServerRig rig;
        // A web page is reduced to its visible text: style and script contents are dropped, tags
        // removed and lines joined by a space, giving "Server Error in '/' Application.". Nothing
        // is opened, no Error.html is written, and the only UI step is "end".
        rig.Reply("<html><head><style>h1{}</style><script>location='file:///C:/'</script></head>\r\n"
                  "<body><h1>Server Error</h1>\r\n<p>in '/' Application.</p></body></html>");
        EXPECT_FALSE(rig.identity.CreateNewAccount(0, rig.link));
        ASSERT_EQ(rig.ui.messages.size(), 1u);
        EXPECT_EQ(rig.ui.messages[0].text, "Error :Server Error in '/' Application.");
        EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Critical);
        EXPECT_TRUE(rig.ui.opened.empty());
        EXPECT_FALSE(rig.files.Exists("C:\\Users\\jsmith\\AppData\\Local\\Temp\\Error.html"));
        EXPECT_EQ(rig.ui.steps, std::vector<std::string>{"end"});
    }
    {
        SCOPED_TRACE("a long page is cut");
        ServerRig rig;
        // Page text is cut to 1000 characters plus " ...", so 5000 'x' become 1000 'x' and " ...".
        rig.Reply("<p>" + std::string(5000, 'x') + "</p>");
        EXPECT_FALSE(rig.identity.CreateNewAccount(0, rig.link));
        ASSERT_EQ(rig.ui.messages.size(), 1u);
        EXPECT_EQ(rig.ui.messages[0].text, "Error :" + std::string(1000, 'x') + " ...");
    }
    {
        SCOPED_TRACE("no reply");
        ServerRig rig;
        // A 0.3-second timeout keeps the test short; a silent server is only logged, with no
        // message shown.
        rig.transport.TimeoutSeconds = 0.3;
        rig.NoReply();
        EXPECT_FALSE(rig.identity.CreateNewAccount(0, rig.link));
        EXPECT_NE(rig.ErrorLog().find("Creat new account timed out"), std::string::npos);
        EXPECT_TRUE(rig.ui.messages.empty());
    }
}

}  // namespace
}  // namespace kestro
