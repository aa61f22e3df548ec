// The account requests go to the secure address, the others to the request address.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/server_rig.h"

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
