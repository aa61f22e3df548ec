// The lookup server over TLS beside plain HTTP, and kestro-tool's checks of a server's certificate:
// a search over HTTPS trusting the test authority, certificates refused with their reason, plain
// HTTP sent to the TLS port, the cipher suites offered, handshakes sent in parts, certificate files
// the server can't use, and the account's pages kept to HTTPS with a Secure cookie. The certificates are made for each run by the openssl command.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "fixtures/test_certificates.h"
#include "native_tool_runner.h"

namespace kestro {
namespace {

using testing::CertificateFiles;
using testing::DemoAccount;
using testing::LookupServerProcess;
using testing::TempFolder;
using testing::TestCertificates;
using testing::ToolRun;

// "https://127.0.0.1:1234/base" -> "https://127.0.0.1:1234"
std::string Origin(const std::string& base) { return base.substr(0, base.find('/', base.find("://") + 3)); }
std::string PathOf(const std::string& base) { return base.substr(Origin(base).size()); }

// Sends bytes to the port on loopback as they are and reads what comes back until the server closes
// the connection (or 5 seconds pass).
std::string SendRaw(int port, const std::string& bytes) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        for (ssize_t n; poll(&p, 1, 5000) > 0 && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return reply;
}

int PortOf(const std::string& base) { return std::stoi(Origin(base).substr(Origin(base).rfind(':') + 1)); }

class LookupServerTlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        certs_ = new TestCertificates;
        demo_ = testing::GenerateDemoData(folder_->File("lookup.db"));
        postcode_ = testing::ListedPostcodes(folder_->File("lookup.db"), 1).at(0);
        server_ = certs_->Issue("server", "DNS:localhost,IP:127.0.0.1");
    }
    static void TearDownTestSuite() {
        delete certs_;
        delete folder_;
    }

    // A server with plain HTTP and, on a port of its own, HTTPS with the certificate (and the further
    // options given).
    static std::unique_ptr<LookupServerProcess> Start(const CertificateFiles& files, std::vector<std::string> options = {}) {
        std::vector<std::string> args{"--tls-port", "0", "--tls-cert", files.cert, "--tls-key", files.key};
        args.insert(args.end(), options.begin(), options.end());
        return std::make_unique<LookupServerProcess>(folder_->File("lookup.db"), args);
    }

    // kestro-tool find of the test postcode with the demo account, and the options given.
    static ToolRun Find(const std::string& base, std::vector<std::string> options = {}) {
        std::vector<std::string> args = {"find", "--server", base, "--coid", std::to_string(demo_.coid), "--password",
                                         demo_.password};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(postcode_);
        return testing::RunKestroTool(args);
    }

    static TempFolder* folder_;
    static TestCertificates* certs_;
    static DemoAccount demo_;
    static std::string postcode_;
    static CertificateFiles server_;
};

TempFolder* LookupServerTlsTest::folder_ = nullptr;
TestCertificates* LookupServerTlsTest::certs_ = nullptr;
DemoAccount LookupServerTlsTest::demo_;
std::string LookupServerTlsTest::postcode_;
CertificateFiles LookupServerTlsTest::server_;

TEST_F(LookupServerTlsTest, SearchesOverHttpsTrustingTheTestAuthorityBesidePlainHttp) {
    const auto server = Start(server_);
    EXPECT_EQ(server->Base().rfind("http://127.0.0.1:", 0), 0u) << server->Base();
    ASSERT_EQ(server->SecureBase().rfind("https://127.0.0.1:", 0), 0u) << server->SecureBase();
    EXPECT_NE(PortOf(server->Base()), PortOf(server->SecureBase()));
    EXPECT_EQ(PathOf(server->SecureBase()), "/kestrolookupadmin");

    std::string byName = server->SecureBase();
    byName.replace(byName.find("127.0.0.1"), 9, "localhost");
    const struct {
        const char* name;
        std::string base;
        std::vector<std::string> options;
    } cases[] = {
        {"https by address", server->SecureBase(), {"--ca-file", certs_->Authority()}},
        {"https by name", byName, {"--ca-file", certs_->Authority()}},
        {"plain http", server->Base(), {}},
    };
    for (const auto& c : cases) {
        const ToolRun run = Find(c.base, c.options);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find(postcode_), std::string::npos) << c.name << ": " << run.out;
    }
}

TEST_F(LookupServerTlsTest, RefusedCertificatesNameTheirReason) {
    const struct {
        const char* name;
        CertificateFiles files;
        bool trustTestAuthority;
        const char* reason;
    } cases[] = {
        {"the test authority not trusted", server_, false, "untrusted"},
        {"signed by itself", certs_->Issue("self", "DNS:localhost,IP:127.0.0.1", 30, true), true, "untrusted"},
        {"for another name", certs_->Issue("other", "DNS:other.example,IP:192.0.2.1"), true,
         "for another name, not 127.0.0.1"},
        {"expired", certs_->Issue("expired", "DNS:localhost,IP:127.0.0.1", -1), true, "expired"},
        // Only the subject alternative names count: a certificate naming the host as its common name
        // alone is refused (as Windows and browsers do).
        {"the address as its common name only", certs_->Issue("127.0.0.1", ""), true, "for another name, not 127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto server = Start(c.files);
        std::vector<std::string> options;
        if (c.trustTestAuthority) options = {"--ca-file", certs_->Authority()};
        const ToolRun run = Find(server->SecureBase(), options);
        EXPECT_EQ(run.status, 3) << run.out << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("COID="), std::string::npos) << run.out;
    }
}

TEST_F(LookupServerTlsTest, PlainHttpToTheTlsPortIsRefusedAndTheServerGoesOn) {
    const auto server = Start(server_);
    const int port = PortOf(server->SecureBase());
    const std::string refusal = SendRaw(port, "GET /kestrolookupadmin/ HTTP/1.1\r\nHost: test\r\n\r\n");
    EXPECT_EQ(refusal.rfind("HTTP/1.1 400 ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("HTTPS only"), std::string::npos) << refusal;
    // Neither a request nor a handshake: closed without a word.
    EXPECT_EQ(SendRaw(port, std::string("\x01\x02\x03 not a handshake\r\n\r\n")), "");

    const ToolRun run = Find(server->SecureBase(), {"--ca-file", certs_->Authority()});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(LookupServerTlsTest, OnlyModernCipherSuitesAreOffered) {
    const auto server = Start(server_);
    const std::string connect = "127.0.0.1:" + std::to_string(PortOf(server->SecureBase()));
    const struct {
        const char* name;
        std::vector<std::string> options;
        bool taken;
    } cases[] = {
        {"RSA key exchange, CBC with SHA-1", {"-tls1_2", "-cipher", "AES128-SHA"}, false},
        {"ECDHE, CBC with SHA-1", {"-tls1_2", "-cipher", "ECDHE-ECDSA-AES128-SHA"}, false},
        {"ECDHE, CBC with SHA-256", {"-tls1_2", "-cipher", "ECDHE-ECDSA-AES128-SHA256"}, false},
        {"ECDHE with AES-GCM", {"-tls1_2", "-cipher", "ECDHE-ECDSA-AES128-GCM-SHA256"}, true},
        {"ECDHE with ChaCha20-Poly1305", {"-tls1_2", "-cipher", "ECDHE-ECDSA-CHACHA20-POLY1305"}, true},
        {"TLS 1.3", {"-tls1_3"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"s_client", "-connect", connect, "-CAfile", certs_->Authority()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = testing::RunNativeProgram("openssl", args);
        EXPECT_EQ(run.status == 0, c.taken) << run.out << run.err;
        EXPECT_EQ(run.out.find("Cipher is (NONE)") == std::string::npos && run.out.find("Cipher is ") != std::string::npos,
                  c.taken)
            << run.out;
    }
}

// A connection that has sent part of a TLS handshake and goes quiet, or trickles it, holds its worker
// no longer than a plain request would: it is cut after the longest pause (5 s, well within the
// request time given here), and at once when other connections wait for a worker.
TEST_F(LookupServerTlsTest, AHandshakeSentInPartsHoldsNoWorkerWhileOthersWait) {
    const auto server = Start(server_, {"--threads", "2", "--request-seconds", "120"});
    const int port = PortOf(server->SecureBase());
    auto connectTo = [&] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    // The server's close of the connection, within 60 seconds.
    auto closedByServer = [](int fd) {
        char byte;
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 60000) > 0 && recv(fd, &byte, 1, 0) <= 0;
    };

    {
        SCOPED_TRACE("the first byte of a handshake, then nothing");
        const int fd = connectTo();
        ASSERT_EQ(send(fd, "\x16", 1, MSG_NOSIGNAL), 1);
        EXPECT_TRUE(closedByServer(fd));
        close(fd);
    }
    {
        SCOPED_TRACE("every worker held by a handshake trickled a byte at a time");
        // The record's header (a handshake of 512 bytes), then a byte every half second: never a
        // pause long enough to be cut for.
        const std::string header("\x16\x03\x01\x02\x00", 5);
        std::atomic<bool> stop{false};
        std::vector<std::thread> tricklers;
        for (int i = 0; i < 2; ++i)
            tricklers.emplace_back([&, fd = connectTo()] {
                bool sending = send(fd, header.data(), header.size(), MSG_NOSIGNAL) == 5;
                for (int n = 0; sending && n < 500 && !stop; ++n) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    sending = send(fd, "\x00", 1, MSG_NOSIGNAL) == 1;
                }
                close(fd);
            });
        const ToolRun run = Find(server->SecureBase(), {"--ca-file", certs_->Authority()});
        stop = true;
        for (std::thread& t : tricklers) t.join();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(postcode_), std::string::npos) << run.out;
    }
}

TEST_F(LookupServerTlsTest, CertificateFilesItCannotUseAreNamedBeforeAnythingElse) {
    const CertificateFiles other = certs_->Issue("mismatched", "DNS:localhost");
    const std::string missing = folder_->File("missing.pem");
    const struct {
        const char* name;
        std::vector<std::string> options;
        int status;
        std::string message;
    } cases[] = {
        {"missing certificate", {"--tls-cert", missing, "--tls-key", server_.key}, 1,
         "cannot serve HTTPS: cannot read the certificate " + missing + ": No such file or directory"},
        {"missing key", {"--tls-cert", server_.cert, "--tls-key", missing}, 1,
         "cannot read the private key " + missing},
        {"the key of another certificate", {"--tls-cert", server_.cert, "--tls-key", other.key}, 1,
         "the private key in " + other.key + " does not belong to the certificate in " + server_.cert},
        {"a key for the certificate", {"--tls-cert", server_.key, "--tls-key", server_.key}, 1,
         server_.key + " holds no certificate in PEM form"},
        {"a certificate for the key", {"--tls-cert", server_.cert, "--tls-key", server_.cert}, 1,
         server_.cert + " holds no private key in PEM form"},
        {"a key without its certificate", {"--tls-key", server_.key}, 2, "--tls-key needs --tls-cert"},
        {"a TLS port without a certificate", {"--tls-port", "0"}, 2, "--tls-port needs --tls-cert and --tls-key"},
    };
    const std::string db = folder_->File("never-made.db");
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--db", db, "--port", "0", "--tls-port", "0"};
        if (c.options.at(0) == "--tls-port") args.resize(4);
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = testing::RunLookupServerCommand(args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(db)) << c.name;
    }
}

TEST_F(LookupServerTlsTest, AccountPagesGoOverHttpsOnlyWithASecureCookie) {
    const auto server = Start(server_);
    const std::string statement = "/ReportStatement.aspx?ID=" + std::to_string(demo_.coid) + "&DO=1&rep=1";
    const httplib::Params login = {{"action", "login"}, {"password", demo_.password}};

    // Over plain HTTP, the page and its login form only send the browser to the HTTPS address; a
    // password posted there opens no session.
    httplib::Client plain(Origin(server->Base()));
    const auto page = plain.Get((PathOf(server->Base()) + statement).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 303);
    EXPECT_EQ(page->get_header_value("Location"), server->SecureBase() + statement);
    const auto postedPlain = plain.Post((PathOf(server->Base()) + statement).c_str(), login);
    ASSERT_TRUE(postedPlain);
    EXPECT_EQ(postedPlain->status, 303);
    EXPECT_EQ(postedPlain->get_header_value("Location"), server->SecureBase() + statement);
    EXPECT_FALSE(postedPlain->has_header("Set-Cookie"));
    // The program's requests still go over plain HTTP.
    EXPECT_EQ(testing::Tag(testing::Fetch(testing::SearchAddress(server->Base(), demo_, postcode_)), "Confirm"), "Yes");

    httplib::Client secure(Origin(server->SecureBase()));
    secure.set_ca_cert_path(certs_->Authority().c_str());
    secure.enable_server_certificate_verification(true);
    const auto loggedIn = secure.Post((PathOf(server->SecureBase()) + statement).c_str(), login);
    ASSERT_TRUE(loggedIn) << httplib::to_string(loggedIn.error());
    EXPECT_EQ(loggedIn->status, 303);
    const std::string cookie = loggedIn->get_header_value("Set-Cookie");
    for (const char* attribute : {"; Secure", "; HttpOnly", "; SameSite=Strict"})
        EXPECT_NE(cookie.find(attribute), std::string::npos) << cookie;
    const auto shown = secure.Get((PathOf(server->SecureBase()) + statement).c_str(),
                                  httplib::Headers{{"Cookie", cookie.substr(0, cookie.find(';'))}});
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->body.find("Credits left"), std::string::npos) << shown->body;
}

}  // namespace
}  // namespace kestro
