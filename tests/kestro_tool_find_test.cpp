// kestro-tool find against the loopback fixture server: the account of the installation or the one
// given, the output lines, the exit status, and the installation's proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/http_fixture.h"
#include "lookup/test_data.h"
#include "server/scramble.h"
#include "native_tool_runner.h"

namespace kestro {
namespace {

using testing::FixtureServer;
using testing::HttpReply;



// An installation folder with a License.xml and, when asked, a proxy settings file.
std::filesystem::path Installation(const std::string& name, const std::string& proxy = "") {
    // Each test names its own folder under TempDir, so tests share no License.xml;
    // create_directories does not fail for an existing folder.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::create_directories(dir);
    // The account is COID 4321 with "abc" stored scrambled by EncodeString, the form the tool has
    // to unscramble; binary mode keeps the CRLF line ends as written.
    std::ofstream(dir / "License.xml", std::ios::binary)
        << "<data>\r\n   <COID>4321</COID>\r\n   <CO_Password>" << EncodeString("abc").text
        << "</CO_Password>\r\n   <CO_COUNTRY>UK</CO_COUNTRY>\r\n</data>\r\n";
    // A proxy file left in the folder by an earlier run is removed, so only a test that asks for a
    // proxy has one.
    std::filesystem::remove(dir / "RegServerProxySettings.xml");
    if (!proxy.empty()) {
        std::ofstream(dir / "RegServerProxySettings.xml", std::ios::binary)
            << "<Proxy_Port_80>" << proxy << "</Proxy_Port_80>";
    }
    return dir;
}

// Two rows; the first Line is padded with blanks at both ends, which the printed row is expected
// to drop.
const char* const kReply =
    "<Confirm>Yes</Confirm><COID>4321</COID><CreditsLeft>15</CreditsLeft><CO_COUNTRY>UK</CO_COUNTRY>"
    "<Credits_Display_Text>15 credits</Credits_Display_Text><AddressData>"
    "<record><id>11</id><Line> 1 High Street, Reading </Line></record>"
    "<record><id>12</id><Line>2 High Street, Reading</Line></record></AddressData>";

// The account comes from License.xml in --install-path. The output is name=value fields, then the
// rows as id, tab and line; a field the reply lacks, such as CompanyName, is printed empty. One
// request is made under the "/k" base path, with co, the scrambled password, cu from License.xml,
// and the postcode URL-encoded with its space as %20.
TEST(KestroToolFind, SearchesWithTheInstallationsAccount) {
    FixtureServer server([](const std::string&) { return HttpReply(kReply); });
    const auto dir = Installation("find_account");
    const testing::ToolRun run =
        testing::RunKestroTool({"find", "--server", server.Base() + "/k", "--install-path", dir.string(),
                                "RG1 1AA"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("COID=4321\nCompanyName=\nCreditsLeft=15\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Credits_Display_Text=15 credits\n"), std::string::npos);
    EXPECT_NE(run.out.find("Desc2=\n11\t1 High Street, Reading\n12\t2 High Street, Reading\n"),
              std::string::npos)
        << run.out;
    ASSERT_EQ(server.RequestLines().size(), 1u);
    // rfind(prefix, 0) == 0 tests that the line starts with prefix.
    EXPECT_EQ(server.RequestLines()[0].rfind(
                  "GET /k/AppQueryData.aspx?co=4321&ps=" + EncodeString("abc").text + "&us=", 0),
              0u)
        << server.RequestLines()[0];
    EXPECT_NE(server.RequestLines()[0].find("&cu=UK&ho=&Postcode=RG1%201AA&ap=0 HTTP/1.1"),
              std::string::npos);
}

// A refusal gives status 4, an empty standard output and the server's message on standard error;
// --coid goes straight into co=.
TEST(KestroToolFind, RefusedSearchSaysSoWithTheReason) {
    FixtureServer server([](const std::string&) {
        return HttpReply("<Confirm>No</Confirm><ErrorMessage>Incorrect password</ErrorMessage>");
    });
    const testing::ToolRun run =
        testing::RunKestroTool({"find", "--server", server.Base(), "--coid", "77", "--password", "x", "RG1"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Incorrect password"), std::string::npos) << run.err;
    EXPECT_EQ(server.RequestLines().size(), 1u);  // the password change is declined: no retry
    EXPECT_EQ(server.RequestLines()[0].rfind("GET /AppQueryData.aspx?co=77&", 0), 0u);
}

// "--password -" takes the password from standard input, so that it never shows in the process list
// (which every user of the machine may read) nor in the shell's history; the usage says so.
TEST(KestroToolFind, DashTakesThePasswordFromStandardInput) {
    FixtureServer server([](const std::string&) { return HttpReply(kReply); });
    // The shell pipes the password with a CRLF after it; the tool drops the line end, so only the
    // scrambled form of "piped7" is sent. The tool path and server address come in as $0 and $1,
    // outside the quoted script.
    const testing::ToolRun piped = testing::RunNativeProgram(
        "/bin/sh", {"-c", "printf 'piped7\\r\\n' | \"$0\" find --server \"$1\" --coid 4321 --password - RG1",
                    KESTRO_TOOL_PATH, server.Base()});
    EXPECT_EQ(piped.status, 0) << piped.err;
    ASSERT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(server.RequestLines()[0].rfind(
                  "GET /AppQueryData.aspx?co=4321&ps=" + EncodeString("piped7").text + "&us=", 0),
              0u)
        << server.RequestLines()[0];
    // Neither output stream repeats the password.
    EXPECT_EQ((piped.out + piped.err).find("piped7"), std::string::npos);

    // Nothing on standard input (the runner gives /dev/null): an argument error, and no request.
    const testing::ToolRun empty =
        testing::RunKestroTool({"find", "--server", server.Base(), "--coid", "4321", "--password", "-", "RG1"});
    // An empty standard input is an argument error (status 2) and no request is sent, so the count
    // stays at 1.
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("kestro-tool find: --password -: standard input holds no password\n"), std::string::npos)
        << empty.err;
    EXPECT_EQ(server.RequestLines().size(), 1u);

    // The usage names the dash form and says what it does.
    const testing::ToolRun help = testing::RunKestroTool({"help"});
    EXPECT_NE(help.out.find("--coid N --password P|-"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--password - reads the password from standard input"), std::string::npos) << help.out;
}

TEST(KestroToolFind, UsesTheInstallationsProxy) {
    FixtureServer proxy([](const std::string&) { return HttpReply(kReply); });
    // The proxy file points at the fixture server, while --server names a .invalid host that no
    // resolver answers, so a reply can only come through the proxy. The proxied request line
    // carries the whole address.
    const auto dir = Installation("find_proxy", "127.0.0.1:" + std::to_string(proxy.Port()));
    const testing::ToolRun run =
        testing::RunKestroTool({"find", "--server", "http://lookup.invalid:55117/k", "--install-path",
                                dir.string(), "RG1"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(proxy.RequestLines().size(), 1u);
    EXPECT_EQ(
        proxy.RequestLines()[0].rfind("GET http://lookup.invalid:55117/k/AppQueryData.aspx?co=4321&", 0), 0u);
}

// No reply is one line fit for a terminal, not the window's advice about firewalls, and a status of
// its own: 1 is kept for a search that found nothing.
TEST(KestroToolFind, NoServerAndBadArguments) {
    // UnusedPort gives a port with nobody listening: status 3, nothing on standard output, and one
    // line naming the address. A missing password, or no postcode at all, gives status 2.
    const std::string unused = "http://127.0.0.1:" + std::to_string(FixtureServer::UnusedPort());
    const testing::ToolRun silent =
        testing::RunKestroTool({"find", "--server", unused, "--coid", "1", "--password", "x", "RG1"});
    EXPECT_EQ(silent.status, 3);
    EXPECT_EQ(silent.out, "");
    EXPECT_EQ(silent.err, "kestro-tool find: no reply from " + unused + ": could not connect\n");
    EXPECT_EQ(testing::RunKestroTool({"find", "--coid", "1", "RG1"}).status, 2);
    EXPECT_EQ(testing::RunKestroTool({"find"}).status, 2);
}

// What the search found, told by the exit status as well: rows (0), none (1), no reply (3), a refusal
// (4). A reply that lists nothing still prints its fields.
TEST(KestroToolFind, ExitStatusTellsWhatTheSearchFound) {
    const std::string none = "<Confirm>Yes</Confirm><COID>4321</COID><CreditsLeft>15</CreditsLeft><AddressData>"
                             "</AddressData>";
    const std::string thoroughfare = "<Confirm>Yes</Confirm><COID>4321</COID><AddressData><record><id>7</id>"
                                     "<Line>High St|Marshby||ZZ1 1AA</Line></record></AddressData>";
    // The handler answers by the Postcode value sent. Since lower-case "rg1" lists nothing, status
    // 0 for "rg1 laa" proves the tool sent the corrected "RG1 1AA", which it also reports on
    // standard error. A Pop_Message with no rows counts as a refusal.
    FixtureServer server([&](const std::string& request) {
        if (request.find("Postcode=NONE") != std::string::npos) return HttpReply(none);
        // The text as typed, slips and all, would list nothing.
        if (request.find("Postcode=rg1") != std::string::npos) return HttpReply(none);
        if (request.find("Postcode=ONE") != std::string::npos) return HttpReply(thoroughfare);
        if (request.find("Postcode=NOTICE") != std::string::npos) {
            return HttpReply("<Confirm>Yes</Confirm><Pop_Message>Your account is closed</Pop_Message>");
        }
        return HttpReply(kReply);
    });
    const std::string unused = "http://127.0.0.1:" + std::to_string(FixtureServer::UnusedPort());
    const struct {
        const char* name;
        std::string server;
        std::string text;
        int status;
        std::string errEnd;
    } cases[] = {
        {"rows listed", server.Base(), "RG1", 0, ""},
        {"a thoroughfare result", server.Base(), "ONE", 0, ""},
        {"no rows, and what was searched", server.Base(), "NONE", 1, "kestro-tool find: no addresses found for 'NONE'\n"},
        {"a postcode typed with slips is searched put right", server.Base(), "rg1 laa", 0,
         "kestro-tool find: searching for RG1 1AA\n"},
        {"a notice instead of rows", server.Base(), "NOTICE", 4,
         "Your account is closed\nkestro-tool find: the server refused the search\n"},
        {"nobody listening", unused, "RG1", 3, ": could not connect\n"},
    };
    for (const auto& c : cases) {
        const testing::ToolRun run =
            testing::RunKestroTool({"find", "--server", c.server, "--coid", "4321", "--password", "abc", c.text});
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        // Only the end of standard error is compared: std::min keeps substr in range when the
        // output is shorter than expected, and an empty errEnd matches anything.
        EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), c.errEnd.size())), c.errEnd) << c.name;
        // Statuses 0 and 1 both print the fields first, so even a reply without rows starts with
        // COID.
        if (c.status <= 1) {
            EXPECT_EQ(run.out.rfind("COID=4321\n", 0), 0u) << c.name << ": " << run.out;
        }
    }
}

// ZZ99 is the lookup window's test search: the same rows, without a request, an account or a charge,
// however it is written.
TEST(KestroToolFind, TestSearchListsTheWindowsTestRowsWithoutARequest) {
    FixtureServer server([](const std::string&) { return HttpReply(kReply); });
    std::string expected;
    // The test rows print with an empty id before the tab.
    for (const std::string& row : TestSearchRows()) expected += "\t" + row + "\n";
    ASSERT_EQ(TestSearchRows().size(), 19u);
    // Lower case, extra text after ZZ99, and letters straight after it are all taken as the test
    // postcode.
    for (const char* text : {"ZZ99", "zz99 4iu, 3", "Zz99x"}) {
        const testing::ToolRun run = testing::RunKestroTool({"find", "--server", server.Base(), text});
        EXPECT_EQ(run.status, 0) << text << ": " << run.err;
        EXPECT_EQ(run.out, expected) << text;
    }
    EXPECT_EQ(server.RequestLines().size(), 0u);
    // "ZZ9" is not the test postcode: it goes to the server.
    EXPECT_EQ(testing::RunKestroTool({"find", "--server", server.Base(), "--coid", "1", "--password", "x", "ZZ9"})
                  .status,
              0);
    // ZZ9 alone does go to the server, making the only request.
    EXPECT_EQ(server.RequestLines().size(), 1u);
}

// Every path is checked before the search: a folder that does not exist is an argument error, not
// a search without an installation.
TEST(KestroToolFind, PathsThatCannotServeAreArgumentErrors) {
    FixtureServer server([](const std::string&) { return HttpReply(kReply); });
    const std::string temp = ::testing::TempDir();
    const std::string file = (std::filesystem::path(temp) / "find_not_a_folder.txt").string();
    // A plain file, so that a path can exist without being a folder.
    std::ofstream(file) << "x";
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string problem;
    } cases[] = {
        {"missing installation folder", {"--install-path", "/nonexistent/kestro"},
         "--install-path needs an existing folder, not '/nonexistent/kestro'"},
        {"installation folder that is a file", {"--install-path", file},
         "--install-path needs an existing folder, not '" + file + "'"},
        {"reply file in a missing folder", {"--save-reply", "/nonexistent/kestro/reply.xml"},
         "--save-reply needs a file in an existing folder, not '/nonexistent/kestro/reply.xml'"},
        {"reply file that is a folder", {"--save-reply", temp},
         "--save-reply needs a file, not the folder '" + temp + "'"},
        {"server that is no web address", {"--server", "localhost:55117"},
         "--server needs a base address such as http://localhost:55117/k, not 'localhost:55117'"},
    };
    for (const auto& c : cases) {
        // Valid base arguments with the case's option added before the postcode, so that option is
        // the only fault. Each case exits with status 2 and its problem on the first line of
        // standard error.
        std::vector<std::string> args = {"find", "--server", server.Base(), "--coid", "1", "--password", "x"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("RG1");
        const testing::ToolRun run = testing::RunKestroTool(args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "kestro-tool find: " + c.problem) << c.name;
    }
    EXPECT_EQ(server.RequestLines().size(), 0u);
}

// An installation folder with no License.xml and no --coid gives status 2. The message names the
// folder and both ways to supply the account, and the usage follows it.
TEST(KestroToolFind, WithoutALicenseSaysHowToGiveTheAccount) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "find_no_license";
    std::filesystem::create_directories(dir);
    const testing::ToolRun run = testing::RunKestroTool({"find", "--install-path", dir.string(), "RG1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("kestro-tool find: no License.xml in '" + dir.string() + "' to take the account from; "
                            "give the account with --coid N --password P, or the installation folder with "
                            "--install-path DIR\nusage: kestro-tool find ",
                            0),
              0u)
        << run.err;
}

// Neither the password nor its scrambled form (which unscramble turns back) is printed, whatever
// goes wrong with the server.
TEST(KestroToolFind, NoMessageShowsThePassword) {
    // License.xml holds the scrambled password. Four failures follow, with the password given on
    // the command line or read from License.xml; neither "Tr1cky" nor the scrambled text may
    // appear in either output stream.
    const std::string password = "Tr1cky pass";
    const std::string scrambled = EncodeString(password).text;
    const auto dir = std::filesystem::path(::testing::TempDir()) / "find_secret";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "License.xml", std::ios::binary)
        << "<data><COID>4321</COID><CO_Password>" << scrambled << "</CO_Password></data>";
    FixtureServer refusing([](const std::string&) {
        return HttpReply("<Confirm>No</Confirm><ErrorMessage>Account closed</ErrorMessage>");
    });
    const std::string unused = "http://127.0.0.1:" + std::to_string(FixtureServer::UnusedPort());
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"not an address", {"find", "--server", "not a url", "--coid", "5", "--password", password, "RG1"}, 2},
        {"not an address, License.xml", {"find", "--server", "not a url", "--install-path", dir.string(), "RG1"},
         2},
        {"nobody listening", {"find", "--server", unused, "--coid", "5", "--password", password, "RG1"}, 3},
        {"refused", {"find", "--server", refusing.Base(), "--install-path", dir.string(), "RG1"}, 4},
    };
    for (const auto& c : cases) {
        const testing::ToolRun run = testing::RunKestroTool(c.args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        const std::string all = run.out + run.err;
        EXPECT_EQ(all.find("Tr1cky"), std::string::npos) << c.name << ": " << all;
        EXPECT_EQ(all.find(scrambled), std::string::npos) << c.name << ": " << all;
    }
}

// The reply's texts are the server's: no escape sequence or line break of theirs reaches the
// terminal, whether in a value, a row or a message.
TEST(KestroToolFind, ServerTextReachesTheTerminalFiltered) {
    // The reply carries escape sequences, a CR LF pair, a tab and the two-byte UTF-8 form of a C1
    // control.
    FixtureServer server([](const std::string& request) {
        if (request.find("Postcode=ZZ") != std::string::npos) {
            return HttpReply("<Confirm>No</Confirm><ErrorMessage>Account \x1b[8mclosed\r\nCall us\x1b]0;t\x07"
                             "</ErrorMessage>");
        }
        return HttpReply(
            "<Confirm>Yes</Confirm><COID>4321</COID><Credits_Display_Text>\x1b]0;owned\x07"
            "15 credits\x1b[2J</Credits_Display_Text><Desc1>one\r\nCreditsLeft=999</Desc1>"
            "<AddressData><record><id>11</id><Line>\x1b[1A\x1b[2K1 High Street\xc2\x9b"
            "31m, Reading\tX</Line></record></AddressData>");
    });
    const auto dir = Installation("find_terminal");
    const testing::ToolRun run =
        testing::RunKestroTool({"find", "--server", server.Base(), "--install-path", dir.string(), "RG1"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Escape sequences are removed with their parameters, so "\x1b[2J", and "31m" after the C1
    // byte, leave nothing. In a value, each of CR and LF becomes a space, so
    // "one\r\nCreditsLeft=999" stays on the Desc1 line and cannot add a field line. A tab in a row
    // becomes a space, keeping one tab between id and line.
    EXPECT_NE(run.out.find("\nCredits_Display_Text=15 credits\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nDesc1=one  CreditsLeft=999\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n11\t1 High Street, Reading X\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find("\xc2\x9b"), std::string::npos);

    const testing::ToolRun refused =
        testing::RunKestroTool({"find", "--server", server.Base(), "--install-path", dir.string(), "ZZ1"});
    EXPECT_EQ(refused.status, 4);
    // In a refusal message, a line break survives as one newline, but escape sequences are still
    // removed.
    EXPECT_NE(refused.err.find("Account closed\nCall us\n"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find('\x1b'), std::string::npos);
}

TEST(KestroToolFind, SavedReplyListsTheSameRowsAsTheSearch) {
    FixtureServer server([](const std::string&) { return HttpReply(kReply); });
    const std::string saved = (std::filesystem::path(::testing::TempDir()) / "find_saved_reply.xml").string();
    std::filesystem::remove(saved);
    const testing::ToolRun found = testing::RunKestroTool(
        {"find", "--server", server.Base(), "--coid", "4321", "--password", "abc", "--save-reply", saved, "RG1"});
    EXPECT_EQ(found.status, 0) << found.err;
    std::ifstream in(saved, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), kReply);

    const testing::ToolRun rows = testing::RunKestroTool({"rows", saved});
    EXPECT_EQ(rows.status, 0) << rows.err;
    EXPECT_EQ(rows.out, "11\t1 High Street, Reading\n12\t2 High Street, Reading\n");
    EXPECT_EQ(found.out.substr(found.out.size() - rows.out.size()), rows.out);

    // No reply, no file.
    std::filesystem::remove(saved);
    const testing::ToolRun none = testing::RunKestroTool(
        {"find", "--server", "http://127.0.0.1:" + std::to_string(FixtureServer::UnusedPort()), "--coid", "1",
         "--password", "x", "--save-reply", saved, "RG1"});
    EXPECT_EQ(none.status, 3);
    EXPECT_FALSE(std::filesystem::exists(saved));
}

}  // namespace
}  // namespace kestro
