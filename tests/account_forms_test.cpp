// The account forms against the loopback fixture server: what their checks refuse before anything is
// sent, the request each OK button makes, and what ends up in License.xml.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/server_rig.h"
#include "server/account_form_checks.h"
#include "server/change_address_form.h"
#include "server/change_password_form.h"
#include "server/existing_account_form.h"
#include "server/internet_access_form.h"
#include "server/new_account_form.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::ServerRig;

const char kLicense[] = "C:\\Kestro\\License.xml";

// The scrambled form EncodeString gives a value, as the forms put it into a request; the expected
// URLs are built with it so that they follow the encoding rather than copying its output.
std::string S(const std::string& text) { return EncodeString(text).text; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The account as a later start of the program reads it back from License.xml.
IdentityClass Reloaded(ServerRig& rig) {
    // A new identity on the rig's services reads the saved file, so what it holds is what a later
    // start sees, not what the form left in memory; a missing or unreadable file fails the test
    // through the EXPECT.
    IdentityClass id(rig.services);
    EXPECT_TRUE(id.load());
    return id;
}

// Entries that pass every new-account check for a UK account; each refusal case changes one or two
// fields so that only the check under test can fail.
NewAccountEntries Filled() {
    NewAccountEntries e;
    e.country = "UK";
    e.email = "jo@example.co.uk";
    e.password = "secret1";
    e.confirmPassword = "secret1";
    e.contactName = "Jo Smith";
    e.company = "Smith & Sons";
    e.line1 = "1 High Street";
    e.town = "Reading";
    e.postcode = "RG1 1AA";
    e.howHeard = 2;
    return e;
}

// Each refused address breaks a single rule, so a check that lets one through shows which rule it
// lost.
TEST(AccountFormChecks, EmailAddressShapes) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"jo@example.co.uk", true},
        {"jo.smith+lookup@mail.example.com", true},
        {"jo@example", false},         // one label
        {"jo@example.c", false},       // top-level label of one letter
        {"@example.com", false},       // no name
        {"jo@@example.com", false},
        {"jo@exa@mple.com", false},
        {"jo smith@example.com", false},
        {"jo@example..com", false},
        {"jo@-example.com", false},
        {".jo@example.com", false},
        {"jo<x>@example.com", false},
        {"", false},
    };
    // Streaming the text names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(LooksLikeEmailAddress(c.text), c.ok) << c.text;
}

// Every string is checked as both kinds, so a UK postcode must fail the ZIP check and a ZIP code
// the UK one; "EC1A  1BB" with two blanks still passes, while "90210 1234" with a blank in place
// of the hyphen fails.
TEST(AccountFormChecks, PostcodeAndZipCodeShapes) {
    const struct {
        const char* text;
        bool uk, zip;
    } cases[] = {
        {"SW1A 1AA", true, false}, {"sw1a1aa", true, false},   {"M1 1AE", true, false},
        {"B33 8TH", true, false},  {"CR2 6XH", true, false},   {"DN55 1PT", true, false},
        {"W1A 0AX", true, false},  {"GIR 0AA", true, false},   {"EC1A  1BB", true, false},
        {"1A 1AA", false, false},  {"SW1A 1A", false, false},  {"SW1 A1AA", false, false},
        {"ABC1 1AA", false, false}, {"SW1A 1AA X", false, false}, {"", false, false},
        {"90210", false, true},    {"90210-1234", false, true}, {"9021", false, false},
        {"90210 1234", false, false}, {"902101234", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LooksLikeUkPostcode(c.text), c.uk) << c.text;
        EXPECT_EQ(LooksLikeZipCode(c.text), c.zip) << c.text;
    }
    // Trimmed, upper-cased, with one blank before the last three characters: " sw1a1aa " gives
    // "SW1A 1AA", and three blanks in "ec1a   1bb" become one; a ZIP code is only trimmed.
    EXPECT_EQ(TidyPostcode(" sw1a1aa "), "SW1A 1AA");
    EXPECT_EQ(TidyPostcode("ec1a   1bb"), "EC1A 1BB");
    EXPECT_EQ(TidyPostcode(" 90210-1234 "), "90210-1234");
}

// Each case changes Filled entries so that exactly one check, or the first of two, refuses; the
// form must name the field to focus and show an exclamation message before any request.
TEST(NewAccountForm, RefusesEntriesBeforeAnythingIsSent) {
    using F = NewAccountField;
    const struct {
        const char* name;
        std::function<void(NewAccountEntries&)> change;
        NewAccountField field;
        const char* message;
    } cases[] = {
        {"no e-mail address", [](auto& e) { e.email = "  "; }, F::Email, "Please enter the e-mail address."},
        {"e-mail without a domain", [](auto& e) { e.email = "jo@example"; }, F::Email,
         "\"jo@example\" is not an e-mail address."},
        {"password too short", [](auto& e) { e.password = e.confirmPassword = "abc12"; }, F::Password,
         "at least 6 characters"},
        {"confirmation differs", [](auto& e) { e.confirmPassword = "secret2"; }, F::ConfirmPassword,
         "The password and its confirmation differ."},
        {"blank contact name", [](auto& e) { e.contactName = "   "; }, F::ContactName,
         "Please enter the contact name."},
        {"markup in the company name", [](auto& e) { e.company = "Smith <b>Sons</b>"; }, F::Company,
         "The company name can't contain the characters < and >."},
        {"markup in an optional line", [](auto& e) { e.line3 = "a > b"; }, F::Line3, "< and >"},
        {"a character that can't be sent", [](auto& e) { e.line2 = "\xE6\x9D\xB1\xE4\xBA\xAC"; }, F::Line2,
         "The second address line holds a character that can't be sent"},
        {"no town", [](auto& e) { e.town = ""; }, F::Town, "Please enter the town."},
        {"not a UK postcode", [](auto& e) { e.postcode = "90210"; }, F::Postcode,
         "\"90210\" is not a UK postcode."},
        {"a US account needs its state",
         [](auto& e) {
             e.country = "US";
             e.postcode = "90210";
         },
         F::County, "Please enter the state."},
        {"not a ZIP code",
         [](auto& e) {
             // Country US with the state given, but the postcode left as Filled's "RG1 1AA", so
             // the ZIP check refuses it.
             e.country = "US";
             e.county = "CA";
         },
         F::Postcode, "\"RG1 1AA\" is not a US ZIP code."},
        {"the first problem in the form's order wins",
         [](auto& e) {
             // Both the postcode and the e-mail are bad; the e-mail's field and message are
             // expected, so the e-mail is checked before the postcode.
             e.postcode = "";
             e.email = "jo";
         },
         F::Email, "is not an e-mail address"},
    };
    // One rig serves every case, so its messages pile up: each case looks only at the last one,
    // and the count after the loop checks that each press showed exactly one.
    ServerRig rig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form per case, so no entries or focus carry over from the case before.
        NewAccountForm form(rig.identity, rig.link, rig.ui);
        form.entries = Filled();
        c.change(form.entries);
        const auto step = form.PressOk();
        EXPECT_FALSE(step.done);
        EXPECT_EQ(step.focus, c.field);
        ASSERT_FALSE(rig.ui.messages.empty());
        EXPECT_TRUE(Contains(rig.ui.messages.back().text, c.message)) << rig.ui.messages.back().text;
        EXPECT_EQ(rig.ui.messages.back().icon, MessageIcon::Exclamation);
    }
    // One message per case: a check that showed two messages, or none, breaks this count.
    EXPECT_EQ(rig.ui.messages.size(), std::size(cases));
    // Nothing sent, no e-mail address put into the identity and no License.xml written, across
    // every case.
    EXPECT_TRUE(rig.Requests().empty());
    EXPECT_EQ(rig.identity.CO_e_mail_address, "");
    EXPECT_FALSE(rig.files.Exists(kLicense));
}

// The UK case expects domain 1 and the US case domain 2; the tidied postcode is what is sent and
// saved; the charge option travels as "ch" and comes back from the file.
TEST(NewAccountForm, OkOpensTheAccountAndKeepsItInLicenseXml) {
    const struct {
        const char* name;
        const char* country;
        const char* postcode;
        const char* county;
        const char* sentPostcode;
        int domain;
        int chargeOption;
    } cases[] = {
        {"UK postcode tidied, credits by card", "UK", " rg11aa ", "", "RG1 1AA", 1, kCardChargeOption},
        {"US ZIP code, credits from a reseller", "US", "90210-1234", "CA", "90210-1234", 2, kResellerChargeOption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, so the request list and the file system start empty.
        ServerRig rig;
        // The reply the fixture server gives to the next request: a confirmation, a welcome text
        // and account number 900.
        rig.Reply("<Confirm>Yes</Confirm><ErrorMessage>Your account 900 is open</ErrorMessage><COID>900</COID>");
        NewAccountForm form(rig.identity, rig.link, rig.ui);
        form.entries = Filled();
        form.entries.country = c.country;
        form.entries.postcode = c.postcode;
        form.entries.county = c.county;
        // Blanks round the e-mail address, which the request and the file are expected to hold
        // trimmed.
        form.entries.email = " jo@example.co.uk ";
        form.entries.htmlMail = false;
        form.entries.chargeOption = c.chargeOption;
        const auto step = form.PressOk();
        EXPECT_TRUE(step.done);

        ASSERT_EQ(rig.Requests().size(), 1u);
        // The second and third address lines are empty here and appear with nothing after "=";
        // SID=2 is the same in both cases, and htmlMail false gives ht=0.
        EXPECT_EQ(rig.Requests()[0], "/CreateAccount.aspx?SID=2&DID=" + std::to_string(c.domain) +
                                         "&em=" + S("jo@example.co.uk") + "&ct=" + S("Jo Smith") +
                                         "&p=" + S("secret1") + "&cp=" + S("Smith & Sons") +
                                         "&l1=" + S("1 High Street") + "&l2=&l3=&t=" + S("Reading") +
                                         "&co=" + S(c.county) + "&zp=" + S(c.sentPostcode) +
                                         "&la=" + S(c.country) + "&ch=" + std::to_string(c.chargeOption) + "&ht=0");
        // Read back from the file, so these prove what was written, not only what the form set in
        // memory.
        const IdentityClass saved = Reloaded(rig);
        EXPECT_EQ(saved.COID, 900);
        EXPECT_EQ(saved.CO_e_mail_address, "jo@example.co.uk");
        EXPECT_EQ(saved.CO_Password, "secret1");
        EXPECT_EQ(saved.CO_COMPANY, "Smith & Sons");
        EXPECT_EQ(saved.CO_POSTCODE, c.sentPostcode);
        EXPECT_EQ(saved.CO_COUNTRY, c.country);
        EXPECT_EQ(saved.CO_Domain_ID, c.domain);
        EXPECT_EQ(saved.CustomerChargeOption, c.chargeOption);
        // Opening an account writes "Account Opened" into the activity log beside License.xml.
        EXPECT_TRUE(Contains(rig.files.Get("C:\\Kestro\\Activity1.log"), "Account Opened"));
        // Only the server's own welcome.
        ASSERT_EQ(rig.ui.messages.size(), 1u);
        // On success the server's ErrorMessage text is shown as it stands, without the "Error :"
        // prefix a refusal gets.
        EXPECT_EQ(rig.ui.messages[0].text, "Your account 900 is open");
    }
}

// A server refusal names no field, so the focus is None; the identity keeps its earlier address,
// the account number stays 0, and no file is written.
TEST(NewAccountForm, ARefusalLeavesTheIdentityAndTheFileAndTheUserMayTryAgain) {
    ServerRig rig;
    rig.identity.CO_e_mail_address = "before@example.com";
    NewAccountForm form(rig.identity, rig.link, rig.ui);
    form.entries = Filled();
    rig.Reply("<Confirm>No</Confirm><ErrorMessage>That e-mail address has an account already</ErrorMessage>");
    const auto refused = form.PressOk();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.focus, NewAccountField::None);
    EXPECT_EQ(rig.ui.messages.back().text, "Error :That e-mail address has an account already");
    EXPECT_EQ(rig.identity.CO_e_mail_address, "before@example.com");
    EXPECT_EQ(rig.identity.COID, 0);
    EXPECT_FALSE(rig.files.Exists(kLicense));

    // The same form, pressed again after a change, opens the account; the reply holds no
    // ErrorMessage, and the new address is what ends up in the file.
    form.entries.email = "other@example.com";
    rig.Reply("<Confirm>Yes</Confirm><COID>901</COID>");
    EXPECT_TRUE(form.PressOk().done);
    EXPECT_EQ(Reloaded(rig).CO_e_mail_address, "other@example.com");
}

// Entries are the account number and the password; blank, lettered, zero and eleven-digit numbers
// are all refused as numbers before the password is looked at.
TEST(ExistingAccountForm, RefusesEntriesBeforeAnythingIsSent) {
    using F = ExistingAccountField;
    const struct {
        const char* name;
        ExistingAccountEntries entries;
        ExistingAccountField field;
        const char* message;
    } cases[] = {
        {"no number", {" ", "pw"}, F::AccountNumber, "Please enter the account number."},
        {"letters", {"51a34", "pw"}, F::AccountNumber, "\"51a34\" is not an account number."},
        {"zero", {"0", "pw"}, F::AccountNumber, "is not an account number"},
        {"too large", {"99999999999", "pw"}, F::AccountNumber, "is not an account number"},
        {"no password", {"51234", ""}, F::Password, "Please enter the password."},
    };
    ServerRig rig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExistingAccountForm form(rig.talk, rig.link, rig.ui);
        form.entries = c.entries;
        const auto step = form.PressOk();
        EXPECT_FALSE(step.done);
        EXPECT_EQ(step.focus, c.field);
        ASSERT_FALSE(rig.ui.messages.empty());
        EXPECT_TRUE(Contains(rig.ui.messages.back().text, c.message)) << rig.ui.messages.back().text;
    }
    EXPECT_TRUE(rig.Requests().empty());
}

// The first press is refused by the server with the password field focused and no file written;
// the second press succeeds.
TEST(ExistingAccountForm, OkFetchesTheAccountIntoLicenseXml) {
    ServerRig rig;
    ExistingAccountForm form(rig.talk, rig.link, rig.ui);
    form.entries = {" 777 ", "pw secret"};
    rig.Reply("<Confirm>No</Confirm><ErrorMessage>Incorrect Password</ErrorMessage>");
    const auto refused = form.PressOk();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.focus, ExistingAccountField::Password);
    EXPECT_FALSE(rig.files.Exists(kLicense));

    // The reply carries the company (scrambled, as the server sends it), address and domain but no
    // account number or password: those are expected to come from the entries.
    rig.Reply("<Confirm>Yes</Confirm><CO_COMPANY>" + S("Smith & Sons") +
              "</CO_COMPANY><CO_e_mail_address>jo@example.co.uk</CO_e_mail_address><CO_POSTCODE>RG1 1AA"
              "</CO_POSTCODE><CO_COUNTRY>UK</CO_COUNTRY><CO_Domain_ID>1</CO_Domain_ID>");
    EXPECT_TRUE(form.PressOk().done);
    const auto requests = rig.Requests();
    // Two requests: the refused press did reach the server, unlike the checks' refusals.
    ASSERT_EQ(requests.size(), 2u);
    // The account number is sent trimmed (" 777 " becomes "777"); the password keeps its inner
    // blank.
    EXPECT_EQ(requests[1], "/GetExistingAccount.aspx?COID=" + S("777") + "&Ps=" + S("pw secret"));
    const IdentityClass saved = Reloaded(rig);
    EXPECT_EQ(saved.COID, 777);
    EXPECT_EQ(saved.CO_Password, "pw secret");
    EXPECT_EQ(saved.CO_COMPANY, "Smith & Sons");
    EXPECT_EQ(saved.CO_POSTCODE, "RG1 1AA");
    EXPECT_EQ(saved.CO_Domain_ID, 1);
}

// CheckChangePassword is called directly, with no rig. For the cases expecting no problem the
// message is empty, and Contains with an empty part is always true, so there only the field is
// checked.
TEST(ChangePasswordForm, ChecksTheEntries) {
    using F = ChangePasswordField;
    const struct {
        const char* name;
        ChangePasswordEntries entries;
        ChangePasswordField field;
        const char* message;
    } cases[] = {
        {"no current password", {"", "newpass1", "newpass1"}, F::OldPassword, "Please enter your current password."},
        {"new one too short", {"old", "new", "new"}, F::NewPassword, "at least 6 characters"},
        {"confirmation differs", {"old", "newpass1", "newpass2"}, F::ConfirmPassword,
         "The password and its confirmation differ."},
        {"a character that can't be scrambled", {"old", "new\x01pass", "new\x01pass"}, F::NewPassword,
         "can't be sent"},
        {"blanks count in a password", {" ", "      ", "      "}, F::None, ""},
        {"the current password again keeps it", {"oldpass", "oldpass", "oldpass"}, F::None, ""},
    };
    // Six blanks pass as a new password and a single blank as the current one, so passwords are
    // not trimmed; a new password equal to the current one is accepted too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChangePasswordProblem problem = CheckChangePassword(c.entries);
        EXPECT_EQ(problem.field, c.field);
        EXPECT_TRUE(Contains(problem.message, c.message)) << problem.message;
    }
}

// The stored password is "stale": the request carries the password the user typed, and only a
// confirmed change replaces the stored one, in memory and in License.xml.
TEST(ChangePasswordForm, OkChangesThePasswordOnTheServerAndInLicenseXml) {
    ServerRig rig;
    rig.identity.COID = 51234;
    rig.identity.CO_Domain_ID = 1;
    rig.identity.CO_Password = "stale";
    // The form's opening text names the account number.
    EXPECT_TRUE(Contains(ChangePasswordIntro(rig.identity), "account 51234"));
    ChangePasswordForm form(rig.talk, rig.link, rig.ui);
    form.entries = {"wrong", "newpass1", "newpass1"};
    rig.Reply("<Confirm>No</Confirm><ErrorMessage>Incorrect Password</ErrorMessage>");
    const auto refused = form.PressOk();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.focus, ChangePasswordField::OldPassword);
    EXPECT_EQ(rig.identity.CO_Password, "stale");

    form.entries.oldPassword = "current";
    rig.Reply("<Confirm>Yes</Confirm>");
    EXPECT_TRUE(form.PressOk().done);
    ASSERT_EQ(rig.Requests().size(), 2u);
    // DO carries the identity's domain, 1 here.
    EXPECT_EQ(rig.Requests()[1], "/ChangePassword.aspx?COID=51234&Ps=" + S("current") + "&Nw=" + S("newpass1") + "&DO=1");
    EXPECT_EQ(rig.identity.CO_Password, "newpass1");
    EXPECT_EQ(Reloaded(rig).CO_Password, "newpass1");
}

// Each address is refused before any request with exactly one message; the "too long" one is 264
// characters. A plain address gives an empty problem text.
TEST(ChangeAddressForm, RefusesANewAddressThatIsNoneBeforeAnythingIsSent) {
    const struct {
        const char* name;
        std::string address;
    } cases[] = {
        {"empty", ""},
        {"no @", "jo.example.co.uk"},
        {"a blank", "jo smith@example.co.uk"},
        {"a control character", "jo@exam\tple.co.uk"},
        {"too long", std::string(250, 'a') + "@example.co.uk"},
        {"angle brackets", "<jo@example.co.uk>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        ChangeAddressForm form(rig.talk, rig.link, rig.ui);
        form.newAddress = c.address;
        EXPECT_FALSE(form.PressOk());
        EXPECT_TRUE(rig.Requests().empty());
        EXPECT_EQ(rig.ui.messages.size(), 1u);
    }
    EXPECT_EQ(ChangeAddressProblem("jo@example.co.uk"), "");
}

// A refusal leaves the old address in the identity; after the confirmed second press the new one
// is in the file.
TEST(ChangeAddressForm, OkChangesTheAddressOnTheServerAndInLicenseXml) {
    ServerRig rig;
    rig.identity.COID = 51234;
    rig.identity.CO_Domain_ID = 1;
    rig.identity.CO_e_mail_address = "old@example.co.uk";
    ChangeAddressForm form(rig.talk, rig.link, rig.ui);
    form.newAddress = "new@example.co.uk";
    rig.Reply("<Confirm>No</Confirm><ErrorMessage>Incorrect Password</ErrorMessage>");
    EXPECT_FALSE(form.PressOk());
    EXPECT_EQ(rig.identity.CO_e_mail_address, "old@example.co.uk");

    rig.Reply("<Confirm>Yes</Confirm>");
    EXPECT_TRUE(form.PressOk());
    ASSERT_EQ(rig.Requests().size(), 2u);
    // Only the start of the request is checked, with rfind from position 0: its path and the
    // account number.
    EXPECT_EQ(rig.Requests()[1].rfind("/ChangeAddress.aspx?COID=51234", 0), 0u) << rig.Requests()[1];
    EXPECT_EQ(Reloaded(rig).CO_e_mail_address, "new@example.co.uk");
}

// Only a confirming reply passes and sets Result to 1 (the value on which RunStartUp saves the
// running version); any other page fails and leaves 0. Each press makes one request carrying the
// account number and the version.
TEST(InternetAccessForm, TestButtonClosesTheWindowOnlyWhenPassed) {
    const struct {
        const char* reply;
        bool passed;
    } cases[] = {{"<Confirm>Yes</Confirm>", true}, {"<html>blocked</html>", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ServerRig rig;
        rig.identity.COID = 51234;
        InternetAccessTest window = OpenInternetAccessTest("Kestro");
        rig.Reply(c.reply);
        EXPECT_EQ(PressInternetAccessTest(window, rig.talk, rig.link, rig.identity), c.passed);
        EXPECT_EQ(window.Result, c.passed ? 1 : 0);
        EXPECT_EQ(rig.Requests(), std::vector<std::string>{"/AppUpdateDailyTotals.aspx?co=51234&vr=3.1.0"});
    }
}

}  // namespace
}  // namespace kestro
