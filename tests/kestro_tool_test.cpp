// kestro-tool as a support person runs it: output on stdout, messages on stderr, exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "native_tool_runner.h"

namespace {

using kestro::testing::ToolRun;

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}


std::string Reply(const std::string& addressData) {
    return "<Confirm>Yes</Confirm><CreditsLeft>12</CreditsLeft>\r\n<AddressData>" + addressData +
           "</AddressData><BuyMoreCredits></BuyMoreCredits>";
}

std::string Record(const std::string& id, const std::string& line) {
    return "<record><id>" + id + "</id><Line>" + line + "</Line></record>";
}

TEST(KestroTool, ScrambleAndUnscramble) {
    struct Case { const char* name; std::vector<std::string> args; int status; std::string out; };
    const Case cases[] = {
        {"scramble", {"scramble", "abc"}, 0, "666333\n"},
        {"unscramble", {"unscramble", "666333"}, 0, "abc\n"},
        {"scramble the empty text", {"scramble", ""}, 0, "\n"},
        {"pound sign", {"unscramble", "A3"}, 0, "\xC2\xA3\n"},
        {"refused text", {"scramble", "a\tb"}, 2, ""},
        {"malformed scrambled text", {"unscramble", "666"}, 2, ""},
        {"missing argument", {"scramble"}, 2, ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = kestro::testing::RunKestroTool(c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err.empty(), c.status == 0) << c.name << ": " << run.err;
    }
}

TEST(KestroTool, RowsOfASavedReply) {
    const std::string dir = ::testing::TempDir();
    std::string tooMany;
    std::ostringstream expectedTooMany;
    for (int i = 0; i < 2502; ++i) {
        tooMany += Record(std::to_string(i), "row " + std::to_string(i));
        if (i < 2501) expectedTooMany << i << "\trow " << i << "\n";
    }
    struct Case { const char* name; std::string bytes; int status; std::string out; };
    const Case cases[] = {
        {"rows with trimmed lines", Reply(Record("11", " 1 High St ") + Record("12", "2 High St")), 0,
         "11\t1 High St\n12\t2 High St\n"},
        {"Windows-1252 bytes", Reply(Record("5", "Caf\xE9 Row")), 0, "5\tCaf\xC3\xA9 Row\n"},
        {"thoroughfare result", Reply(Record("7", "High St|Marshby||ZZ99 4IU")), 0,
         "thoroughfare\tHigh St|Marshby||ZZ99 4IU\n"},
        {"no records", Reply(""), 0, ""},
        {"empty file", "", 0, ""},
        {"more rows than the table", Reply(tooMany), 2, expectedTooMany.str()},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "kestro_tool_reply.xml";
        WriteFile(path, c.bytes);
        const ToolRun run = kestro::testing::RunKestroTool({"rows", path});
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err.empty(), c.status == 0) << c.name << ": " << run.err;
    }
}

TEST(KestroTool, RowsOfAMissingFileIsAnError) {
    const ToolRun run = kestro::testing::RunKestroTool({"rows", ::testing::TempDir() + "no_such_reply.xml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no_such_reply.xml"), std::string::npos);
}

}  // namespace
