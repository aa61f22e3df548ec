// The transport: GetURL's waiting, time-out, STOP and proxy rules with a scripted client on a fake
// clock, then real HTTP on loopback through cpp-httplib.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/transport_cases.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/http_worker.h"
#include "platform/httplib/httplib_client.h"
#include "server/transport.h"

namespace kestro {
namespace {

// A client whose transfer finishes after a given number of polls (or never), the events of each
// poll moving the fake clock on by one second.
class ScriptedClient : public HttpClient {
public:
    // -1 equals no poll count, so the loop then ends only when poll returns false.
    int finishAfterPolls = -1;  // -1: never
    HttpResult finalResult;
    // Every request is recorded so tests can check its address, proxy and time-out.
    std::vector<HttpGet> requests;

    HttpResult Get(const HttpGet& request, const std::function<bool()>& poll) override {
        requests.push_back(request);
        // With finishAfterPolls 0 the result returns before any poll, so no fake time passes.
        for (int polls = 0;; ++polls) {
            if (polls == finishAfterPolls) return finalResult;
            if (!poll()) {
                HttpResult stopped;
                stopped.outcome = HttpOutcome::Stopped;
                return stopped;
            }
        }
    }
};

// Members are built in declaration order, so the transport, which takes references to the client,
// files and clock, must stay declared after them.
struct TransportRig {
    ScriptedClient client;
    FakeFileSystem files;
    FakeClock clock;
    Transport transport{client, files, clock};
    TransportRig() {
        transport.ProcessEvents = [this] { clock.Advance(1.0); };
    }
};

// Status defaults to 200 so most cases only pass the body.
HttpResult Complete(const std::string& body, int status = 200) {
    HttpResult r;
    r.outcome = HttpOutcome::Complete;
    r.status = status;
    r.body = body;
    return r;
}

TEST(GetURL, EndsAsTheTransferAndTheClockSay) {
    struct Case {
        const char* name;
        int finishAfterPolls;
        HttpResult result;
        bool stopAfterThreePolls;
        std::string expected;
        bool stopped;
    };
    HttpResult failed;
    failed.outcome = HttpOutcome::Failed;
    // The 30-second limit falls between the 29-poll and 31-poll cases. Every failure, including
    // STOP, returns the literal text "TimeOut", while an error status still returns its body.
    const Case cases[] = {
        {"reply at once", 0, Complete("<Confirm>Yes</Confirm>"), false, "<Confirm>Yes</Confirm>", false},
        {"reply after 29 seconds is kept", 29, Complete("late"), false, "late", false},
        {"no reply after 30 seconds gives TimeOut", 31, Complete("too late"), false, "TimeOut", false},
        {"error status keeps its body", 0, Complete("<html>500</html>", 500), false, "<html>500</html>",
         false},
        {"failed transfer gives TimeOut", 0, failed, false, "TimeOut", false},
        {"STOP gives TimeOut", -1, Complete("never"), true, "TimeOut", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransportRig rig;
        rig.client.finishAfterPolls = c.finishAfterPolls;
        rig.client.finalResult = c.result;
        int polls = 0;
        // StopRequested turns true on its fourth call, so the never-finishing transfer ends on
        // STOP rather than by time-out.
        if (c.stopAfterThreePolls) rig.transport.StopRequested = [&] { return ++polls > 3; };
        const double start = rig.clock.MonotonicSeconds();
        EXPECT_EQ(rig.transport.GetURL("http://server/x", "C:\\Kestro"), c.expected);
        EXPECT_EQ(rig.transport.LastStopped(), c.stopped);
        // Whatever the case, fake time never runs past 31 seconds, so the wait is bounded.
        EXPECT_LE(rig.clock.MonotonicSeconds() - start, 31.0);
    }
}

TEST(GetURL, FailedTransferGivesUpWithoutWaitingOutTheTimeOut) {
    TransportRig rig;
    rig.client.finishAfterPolls = 0;
    rig.client.finalResult.outcome = HttpOutcome::Failed;
    const double start = rig.clock.MonotonicSeconds();
    EXPECT_EQ(rig.transport.GetURL("http://server/x", ""), "TimeOut");
    // The clock has not moved: a failed transfer returns at once.
    EXPECT_EQ(rig.clock.MonotonicSeconds(), start);
    EXPECT_EQ(rig.transport.LastOutcome(), HttpOutcome::Failed);
}

// A refused certificate ends the fetch as a broken transfer does, its reason kept until the next
// fetch; the named proxy carries a secure address as it carries a plain one.
TEST(GetURL, RefusedCertificateEndsAsAFailedTransferWithItsReason) {
    TransportRig rig;
    // The proxy settings file is looked up as RegServerProxySettings.xml inside the folder passed
    // to GetURL.
    rig.files.Put("C:\\Kestro\\RegServerProxySettings.xml", "<Proxy_Port_80>proxy.local:8080</Proxy_Port_80>");
    rig.client.finishAfterPolls = 0;
    rig.client.finalResult.outcome = HttpOutcome::Failed;
    rig.client.finalResult.certificate = CertificateProblem::WrongName;
    rig.client.finalResult.error = CertificateProblemText(CertificateProblem::WrongName);
    EXPECT_EQ(rig.transport.GetURL("https://server/ChangePassword.aspx?Ps=1234", "C:\\Kestro"), "TimeOut");
    EXPECT_EQ(rig.transport.LastOutcome(), HttpOutcome::Failed);
    EXPECT_EQ(rig.transport.LastCertificateProblem(), CertificateProblem::WrongName);
    EXPECT_EQ(rig.transport.LastError(), "the server's certificate is for another name");
    EXPECT_FALSE(rig.transport.LastStopped());
    ASSERT_EQ(rig.client.requests.size(), 1u);
    EXPECT_EQ(rig.client.requests[0].proxy, "proxy.local:8080");

    // The next fetch succeeds and must clear the earlier certificate problem.
    rig.client.finalResult = Complete("<Confirm>Yes</Confirm>");
    EXPECT_EQ(rig.transport.GetURL("https://server/ChangePassword.aspx?Ps=1234", "C:\\Kestro"),
              "<Confirm>Yes</Confirm>");
    EXPECT_EQ(rig.transport.LastCertificateProblem(), CertificateProblem::None);
}

TEST(GetURL, EmptyAddressSendsNothing) {
    TransportRig rig;
    // An empty address gives an empty string, not "TimeOut", and the client is never called.
    EXPECT_EQ(rig.transport.GetURL("", "C:\\Kestro"), "");
    EXPECT_TRUE(rig.client.requests.empty());
}

TEST(GetURL, ProxyFileIsReadOnceAtTheFirstFetch) {
    TransportRig rig;
    rig.client.finishAfterPolls = 0;
    rig.client.finalResult = Complete("ok");
    rig.files.Put("C:\\Kestro\\RegServerProxySettings.xml",
                  "<Proxy_Port_80>proxy.local:8080</Proxy_Port_80>");
    rig.transport.GetURL("http://server/a", "C:\\Kestro");
    // The file changes between fetches, yet both requests must still carry the first proxy.
    rig.files.Put("C:\\Kestro\\RegServerProxySettings.xml", "<Proxy_Port_80>other:3128</Proxy_Port_80>");
    rig.transport.GetURL("http://server/b", "C:\\Kestro");
    ASSERT_EQ(rig.client.requests.size(), 2u);
    EXPECT_EQ(rig.client.requests[0].proxy, "proxy.local:8080");
    EXPECT_EQ(rig.client.requests[1].proxy, "proxy.local:8080");
    EXPECT_EQ(rig.client.requests[1].url, "http://server/b");
    // The transport hands the client a 30-second time-out.
    EXPECT_EQ(rig.client.requests[1].timeoutSeconds, 30.0);
}

TEST(GetURL, ErrorKeepsNoPasswordOfTheAddress) {
    // The native client names an address it can't use in its error.
    HttplibClient client;
    FakeFileSystem files;
    FakeClock clock;
    Transport transport(client, files, clock);
    // The real client is used because only its error text names the address. The values of ps, Nw
    // and p must appear masked as ***, while co and us stay readable.
    EXPECT_EQ(transport.GetURL("not a url/AppQueryData.aspx?co=5&ps=767667464365&us=me&Nw=6363&p=x", ""),
              "TimeOut");
    EXPECT_EQ(transport.LastOutcome(), HttpOutcome::Failed);
    EXPECT_NE(transport.LastError().find("?co=5&ps=***&us=me&Nw=***&p=***"), std::string::npos)
        << transport.LastError();
}

TEST(ProxySettings, NameTheProxyOnlyWithARealValue) {
    const struct {
        const char* file;
        const char* proxy;
    } cases[] = {
        {"<Proxy_Port_80>cache:8080</Proxy_Port_80>", "cache:8080"},
        {"<data>\r\n   <Proxy_Port_80> cache:8080 </Proxy_Port_80>\r\n</data>", " cache:8080 "},
        {"<Proxy_Port_80>   </Proxy_Port_80>", ""},
        {"<Proxy_Port_80></Proxy_Port_80>", ""},
        {"<data></data>", ""},
        {"", ""},
        {"<Proxy_Port_80>cache:8080", "cache:8080 "},  // no end tag: runs to the added blank
    };
    for (const auto& c : cases) EXPECT_EQ(ProxyFromSettings(c.file), c.proxy) << c.file;
}

TEST(ProxySettings, ParseIntoHostAndPort) {
    const struct {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"cache:8080", true, "cache", 8080},
        {" cache:8080 ", true, "cache", 8080},
        {"cache", true, "cache", 80},
        {"http=cache:3128", true, "cache", 3128},
        {"http://cache:3128/", true, "cache", 3128},
        {"a:1 b:2", true, "a", 1},
        {"cache:notaport", false, "", 0},
        {"   ", false, "", 0},
        {"cache:99999", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(ParseProxy(c.text, host, port), c.ok) << c.text;
        // Host and port are compared only on success; after a refused parse they are left
        // unchecked.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

// These real loopback HTTP cases come from shared fixtures, here run against the cpp-httplib
// client.
TEST(LoopbackTransport, HandsRepliesOverExactly) {
    HttplibClient client;
    testing::ExpectRepliesHandedOverExactly(client);
}

TEST(LoopbackTransport, GivesTimeOutWithoutAReply) {
    HttplibClient client;
    testing::ExpectTimeOutWithoutReply(client);
}

TEST(LoopbackTransport, EndsASilentTransferByItsOwnTimeOut) {
    HttplibClient client;
    testing::ExpectClientTimesOutByItself(client);
}

TEST(LoopbackTransport, CutsOffOversizedReplies) {
    HttplibClient client;
    testing::ExpectOversizedRepliesCutOff(client);
}

TEST(LoopbackTransport, GoesThroughTheNamedProxy) {
    HttplibClient client;
    testing::ExpectRequestThroughNamedProxy(client);
}

}  // namespace
}  // namespace kestro
