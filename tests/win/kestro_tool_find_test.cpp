// kestro-tool.exe find on WinINet against the loopback fixture server.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fixtures/http_fixture.h"
#include "program_runner.h"
#include "server/scramble.h"

namespace {


// The fixture returns the same reply whatever request line arrives, so the test checks both what
// the tool prints and the single request it sent.
TEST(KestroToolFindOnWindows, SearchesAndListsTheRows) {
    kestro::testing::FixtureServer server([](const std::string&) {
        return kestro::testing::HttpReply(
            "<Confirm>Yes</Confirm><COID>77</COID><CreditsLeft>9</CreditsLeft><AddressData><record><id>5</id>"
            "<Line>1 Mill Lane</Line></record></AddressData>");
    });
    // The base URL ends in the path /k, and the request line below is expected to start with /k/.
    const std::wstring base = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/k";
    // The quotes keep "RG1 1AA" as one argument; in the request it appears with its space escaped
    // as %20.
    const auto run = kestro::testing::RunKestroTool(L"find --server " + base + L" --coid 77 --password abc \"RG1 1AA\"");
    EXPECT_EQ(run.status, 0u) << run.Text();
    EXPECT_NE(run.Text().find("COID=77\n"), std::string::npos) << run.Text();
    EXPECT_NE(run.Text().find("CreditsLeft=9\n"), std::string::npos);
    EXPECT_NE(run.Text().find("5\t1 Mill Lane\n"), std::string::npos);
    ASSERT_EQ(server.RequestLines().size(), 1u);
    // rfind with position 0 is a prefix test: the request line must begin with this text, and
    // whatever follows us= is not compared.
    EXPECT_EQ(server.RequestLines()[0].rfind("GET /k/AppQueryData.aspx?co=77&ps=666333&us=", 0), 0u)
        << server.RequestLines()[0];
    EXPECT_NE(server.RequestLines()[0].find("&Postcode=RG1%201AA&ap=0 HTTP/1.1"), std::string::npos);
}

// Both error paths are run, and each output is searched for the password as typed and for its
// EncodeString form, so neither may appear in any message.
TEST(KestroToolFindOnWindows, NoMessageShowsThePassword) {
    // A server address that is none is a usage error (2); one that does not answer gives no reply (3).
    const struct {
        const wchar_t* server;
        DWORD status;
    } cases[] = {{L"\"not a url\"", 2u}, {L"http://127.0.0.1:1/k", 3u}};
    for (const auto& c : cases) {
        const auto run = kestro::testing::RunKestroTool(std::wstring(L"find --server ") + c.server +
                                                        L" --coid 5 --password Tr1cky RG1");
        EXPECT_EQ(run.status, c.status) << run.Text();
        EXPECT_EQ(run.Text().find("Tr1cky"), std::string::npos) << run.Text();
        EXPECT_EQ(run.Text().find(kestro::EncodeString("Tr1cky").text), std::string::npos) << run.Text();
    }
}

TEST(KestroToolFindOnWindows, RefusedSearchExitsWithFour) {
    kestro::testing::FixtureServer server([](const std::string&) {
        return kestro::testing::HttpReply("<Confirm>No</Confirm><ErrorMessage>Account closed</ErrorMessage>");
    });
    // This server URL has no path after the port.
    const auto run = kestro::testing::RunKestroTool(L"find --server http://127.0.0.1:" + std::to_wstring(server.Port()) +
                                L" --coid 1 --password x RG1");
    EXPECT_EQ(run.status, 4u);  // the server refused the search (1 is a search that listed nothing)
    EXPECT_NE(run.Text().find("Account closed"), std::string::npos) << run.Text();
}

}  // namespace
