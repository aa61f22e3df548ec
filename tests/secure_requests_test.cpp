// The account requests go to the secure address, the others to the request address. A secure server
// whose certificate is refused: the reason reaches the error log every time, and the user is told
// once in a run what to do about it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/server_rig.h"
#include "server/certificate_notice.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::FakeDefinitions;
using testing::ScriptedUi;

// A client that answers each request at once with the result `answer` gives for its address, and
// keeps the addresses asked for.
class AnsweringClient : public HttpClient {
public:
    std::function<HttpResult(const std::string&)> answer;
    std::vector<std::string> urls;

    HttpResult Get(const HttpGet& request, const std::function<bool()>&) override {
        urls.push_back(request.url);
        return answer(request.url);
    }
};

HttpResult Confirmed() {
    HttpResult r;
    r.outcome = HttpOutcome::Complete;
    r.status = 200;
    r.body = "<Confirm>Yes</Confirm>";
    return r;
}

HttpResult Refused(CertificateProblem problem) {
    HttpResult r;
    r.certificate = problem;
    r.error = CertificateProblemText(problem);
    return r;
}

HttpResult ConnectionRefused() {
    HttpResult r;
    r.error = "could not connect";
    return r;
}

constexpr const char* kLive = "http://lookup.example:8080/kestrolookupadmin";
constexpr const char* kSecure = "https://lookup.example:8443/kestrolookupadmin";

struct SecureRig {
    ProgramState state;
    FakeFileSystem files;
    FakeRegistry registry;
    StdClock clock;
    FakeSystemInfo system;
    AnsweringClient http;
    ScriptedUi ui;
    FakeDefinitions definitions;
    Session session{state, {files, registry, clock, system, http, ui}, &definitions};

    SecureRig() {
        state.InstallPath = "C:\\Kestro";
        ServerBaseAddresses bases;
        bases.live = kLive;
        bases.secureLive = kSecure;
        session.addresses = ServerAddresses(bases);
        session.identity.COID = 51234;
        session.identity.CO_Domain_ID = 1;
        session.identity.CO_Password = "old secret";
        http.answer = [](const std::string&) { return Confirmed(); };
    }
    std::string ErrorLog() const { return files.Get("C:\\Kestro\\Error1.log"); }
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(CertificateNotice, TellsTheUserOnceAndLogsEveryRefusal) {
    SecureRig rig;
    rig.ui.answer = false;
    const std::string reason = "Secure connection refused: the server's certificate is not trusted";

    // A lost connection still gets the firewall advice, and no certificate notice.
    rig.http.answer = [](const std::string&) { return ConnectionRefused(); };
    EXPECT_FALSE(rig.session.talk.ChangePassword("old secret", "new secret"));
    EXPECT_EQ(rig.ui.questions, std::vector<std::string>{InternetAdviceText()});
    EXPECT_TRUE(rig.ui.messages.empty());
    EXPECT_FALSE(rig.session.link.certificateNotice.Shown());

    // The first refusal: the notice in place of the advice, and the reason in the log.
    rig.http.answer = [](const std::string&) { return Refused(CertificateProblem::Untrusted); };
    EXPECT_FALSE(rig.session.talk.ChangePassword("old secret", "new secret"));
    EXPECT_EQ(rig.session.identity.CO_Password, "old secret");
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(rig.ui.messages[0].caption, rig.state.ProgramTitle);
    EXPECT_EQ(rig.ui.messages[0].text, CertificateNoticeText(CertificateProblem::Untrusted, rig.state.ProgramTitle));
    EXPECT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_EQ(Count(rig.ErrorLog(), reason), 1u);

    // Later refusals in the run reach the log only.
    EXPECT_FALSE(rig.session.talk.ChangeAddress("jo@new.example"));
    EXPECT_FALSE(rig.session.talk.GetExitistingAccount("51234", "old secret"));
    EXPECT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_EQ(Count(rig.ErrorLog(), reason), 3u);

    // The log names the server, never the request with its values.
    EXPECT_NE(rig.ErrorLog().find("\thttps://lookup.example:8443\t"), std::string::npos) << rig.ErrorLog();
    EXPECT_EQ(rig.ErrorLog().find("https://lookup.example:8443/"), std::string::npos) << rig.ErrorLog();
    EXPECT_EQ(rig.ErrorLog().find(EncodeString("old secret").text), std::string::npos);

    // A lost connection afterwards is advised on as before.
    rig.http.answer = [](const std::string&) { return ConnectionRefused(); };
    EXPECT_FALSE(rig.session.talk.ChangePassword("old secret", "new secret"));
    EXPECT_EQ(rig.ui.questions.size(), 2u);
    EXPECT_EQ(rig.ui.messages.size(), 1u);
}

TEST(CertificateNotice, SaysWhatIsWrongAndWhatToDo) {
    const struct {
        const char* name;
        CertificateProblem problem;
        const char* logged;
        std::vector<const char*> told;
    } cases[] = {
        {"unknown authority", CertificateProblem::Untrusted, "the server's certificate is not trusted",
         {"is not trusted by this computer", "trusted root certificates"}},
        {"another name", CertificateProblem::WrongName, "the server's certificate is for another name",
         {"another name", "right secure address"}},
        {"expired", CertificateProblem::Expired, "the server's certificate has expired",
         {"has expired", "date and time", "renew"}},
        {"revoked or malformed", CertificateProblem::Other, "the server's certificate was refused",
         {"was refused by this computer", "check its certificate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SecureRig rig;
        const CertificateProblem problem = c.problem;
        rig.http.answer = [problem](const std::string&) { return Refused(problem); };
        EXPECT_FALSE(rig.session.talk.ChangePassword("old secret", "new secret"));
        EXPECT_NE(rig.ErrorLog().find(c.logged), std::string::npos) << rig.ErrorLog();
        ASSERT_EQ(rig.ui.messages.size(), 1u);
        const std::string& text = rig.ui.messages[0].text;
        EXPECT_EQ(text.rfind("The lookup server's certificate ", 0), 0u) << text;
        EXPECT_NE(text.find("so " + rig.state.ProgramTitle + " will not send your account details"),
                  std::string::npos)
            << text;
        for (const char* words : c.told) EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
        EXPECT_TRUE(rig.ui.questions.empty());
    }
}

// The requests that carry the account's password or details go to the secure address; the searches,
// daily totals and definitions to the request address.
TEST(SecureAddress, AccountRequestsGoThere) {
    const struct {
        const char* name;
        std::function<void(SecureRig&)> call;
        const char* base;
    } cases[] = {
        {"change password", [](SecureRig& r) { r.session.talk.ChangePassword("old secret", "new"); }, kSecure},
        {"change e-mail", [](SecureRig& r) { r.session.talk.ChangeAddress("jo@new.example"); }, kSecure},
        {"existing account", [](SecureRig& r) { r.session.talk.GetExitistingAccount("51234", "pw"); }, kSecure},
        {"new account", [](SecureRig& r) { r.session.identity.CreateNewAccount(0, r.session.link); }, kSecure},
        {"daily totals", [](SecureRig& r) { r.session.talk.UpdateDailyTotals("51234", "3.1"); }, kLive},
        {"definitions", [](SecureRig& r) { r.session.talk.UpdateDefintions(); }, kLive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SecureRig rig;
        c.call(rig);
        ASSERT_EQ(rig.http.urls.size(), 1u);
        EXPECT_EQ(rig.http.urls[0].rfind(std::string(c.base) + "/", 0), 0u) << rig.http.urls[0];
    }
    SecureRig rig;
    EXPECT_EQ(rig.session.talk.getCreateAccountURL(), std::string(kSecure) + "/CreateAccount.aspx?");
}

}  // namespace
}  // namespace kestro
