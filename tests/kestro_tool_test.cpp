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

// Binary mode keeps the bytes exactly as given, so the Windows-1252 byte and the "\r\n" in the
// replies reach the file unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}


// Builds a saved reply in the shape that rows reads: fixed Confirm and CreditsLeft fields, a
// "\r\n", then the given records inside AddressData.
std::string Reply(const std::string& addressData) {
    return "<Confirm>Yes</Confirm><CreditsLeft>12</CreditsLeft>\r\n<AddressData>" + addressData +
           "</AddressData><BuyMoreCredits></BuyMoreCredits>";
}

// One record holding an id and a Line, with both texts inserted unescaped.
std::string Record(const std::string& id, const std::string& line) {
    return "<record><id>" + id + "</id><Line>" + line + "</Line></record>";
}

// Each command prints its result and a newline on stdout; the stderr check requires stderr to be
// empty exactly when the status is 0, so every case that fails must also write a message.
TEST(KestroTool, ScrambleUnscrambleAndPostcodePrintWhatTheyMakeOfTheirText) {
    struct Case { const char* name; std::vector<std::string> args; int status; std::string out; };
    // The postcode command uppercases the postcode, reads the letter l as a digit 1 and keeps ",
    // 10"; a word that is no postcode comes back unchanged. The empty text scrambles to an empty
    // line, while a tab and the three-character "666" are refused with status 2.
    const Case cases[] = {
        {"scramble", {"scramble", "abc"}, 0, "666333\n"},
        {"unscramble", {"unscramble", "666333"}, 0, "abc\n"},
        {"postcode with a slip", {"postcode", "sw1a laa, 10"}, 0, "SW1A 1AA, 10\n"},
        {"postcode of a word", {"postcode", "Poole"}, 0, "Poole\n"},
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

TEST(KestroTool, HelpListsEveryCommandOnStdout) {
    // Each of the three spellings prints on stdout with status 0; usages that end in "\n" are
    // pinned as whole lines, and the others are matched by their start only, since options follow
    // them.
    for (const char* help : {"--help", "-h", "help"}) {
        const ToolRun run = kestro::testing::RunKestroTool({help});
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_EQ(run.err, "") << help;
        for (const char* usage : {"kestro-tool scramble TEXT\n", "kestro-tool unscramble TEXT\n",
                                  "kestro-tool rows FILE\n", "kestro-tool keys SEQUENCE\n",
                                  "kestro-tool match [--install-path DIR] --title T", "kestro-tool play --definition DEF",
                                  "kestro-tool find [--server BASE] [--install-path DIR]",
                                  "kestro-tool build-data CSV... --out DIR\n", "kestro-tool local-find DIR TEXT|-\n"}) {
            EXPECT_NE(run.out.find(usage), std::string::npos) << help << ": " << usage << "\n" << run.out;
        }
    }
    // help followed by a command's name prints only that command's usage line.
    const ToolRun one = kestro::testing::RunKestroTool({"help", "keys"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "usage: kestro-tool keys SEQUENCE\n");
}

// Every argument error names the problem on its first line, then gives the usage (of the command,
// or of all commands), with exit status 2 and nothing on stdout.
TEST(KestroTool, ArgumentErrorsNameTheProblemThenTheUsage) {
    struct Case { std::vector<std::string> args; std::string problem; std::string usage; };
    // The last case is reported as '--password=...', so a value typed after = never reaches
    // stderr.
    const Case cases[] = {
        {{}, "kestro-tool: a command is needed", "usage: kestro-tool COMMAND"},
        {{"frobnicate"}, "kestro-tool: unknown command 'frobnicate'", "usage: kestro-tool COMMAND"},
        {{"send", "abc"}, "kestro-tool: 'send' works on Windows only (kestro-tool.exe)", "usage: kestro-tool COMMAND"},
        {{"window-info"}, "kestro-tool: 'window-info' works on Windows only (kestro-tool.exe)",
         "usage: kestro-tool COMMAND"},
        {{"help", "frobnicate"}, "kestro-tool help: there is no command 'frobnicate'", "usage: kestro-tool COMMAND"},
        {{"scramble"}, "kestro-tool scramble: TEXT is missing", "usage: kestro-tool scramble TEXT"},
        {{"unscramble", "a", "b"}, "kestro-tool unscramble: one TEXT only, not 2 (put one with blanks in quotes)",
         "usage: kestro-tool unscramble TEXT"},
        {{"rows"}, "kestro-tool rows: FILE is missing", "usage: kestro-tool rows FILE"},
        {{"keys", "a", "b"}, "kestro-tool keys: one SEQUENCE only, not 2 (put one with blanks in quotes)",
         "usage: kestro-tool keys SEQUENCE"},
        {{"match"}, "kestro-tool match: --title is needed", "usage: kestro-tool match"},
        {{"match", "--title"}, "kestro-tool match: --title needs a value", "usage: kestro-tool match"},
        {{"match", "--titel", "x"}, "kestro-tool match: unknown option '--titel'", "usage: kestro-tool match"},
        {{"play", "--town", "x"}, "kestro-tool play: --definition is needed", "usage: kestro-tool play"},
        {{"play", "--definition", ",,30", "--button", "3", "--dry-run"}, "kestro-tool play: --button is 1 or 2",
         "usage: kestro-tool play"},
        {{"play", "--definition", ",,30", "--window-left", "ten", "--dry-run"},
         "kestro-tool play: --window-left needs a whole number, not 'ten'", "usage: kestro-tool play"},
        {{"play", "--definition", ",,30", "dry-run"}, "kestro-tool play: unexpected 'dry-run'",
         "usage: kestro-tool play"},
        {{"find"}, "kestro-tool find: the search TEXT is missing", "usage: kestro-tool find"},
        {{"find", ""}, "kestro-tool find: the search TEXT is empty", "usage: kestro-tool find"},
        {{"find", "RG1", "1AA"}, "kestro-tool find: one search TEXT only (put a text with blanks in quotes)",
         "usage: kestro-tool find"},
        {{"find", "--coid", "1", "RG1"}, "kestro-tool find: --coid needs --password", "usage: kestro-tool find"},
        {{"find", "--coid", "one", "--password", "x", "RG1"}, "kestro-tool find: --coid needs a whole number, not 'one'",
         "usage: kestro-tool find"},
        {{"find", "RG1", "--server"}, "kestro-tool find: --server needs a value", "usage: kestro-tool find"},
        {{"find", "--password=s3cret", "RG1"},
         "kestro-tool find: unknown option '--password=...'; an option takes its value as the next argument",
         "usage: kestro-tool find"},
    };
    for (const auto& c : cases) {
        std::string name;
        // Builds a readable name for the case from its arguments in brackets, so an empty argument
        // still shows as "[]".
        for (const auto& a : c.args) name += "[" + a + "]";
        const ToolRun run = kestro::testing::RunKestroTool(c.args);
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.out, "") << name;
        // The first line of stderr must equal the problem exactly; the usage only has to start the
        // second line, so what follows it is free.
        const auto firstLineEnd = run.err.find('\n');
        EXPECT_EQ(run.err.substr(0, firstLineEnd), c.problem) << name;
        EXPECT_EQ(run.err.compare(firstLineEnd + 1, c.usage.size(), c.usage), 0) << name << ": " << run.err;
    }
}

TEST(KestroTool, RowsOfASavedReply) {
    const std::string dir = ::testing::TempDir();
    std::string tooMany;
    std::ostringstream expectedTooMany;
    // 2502 records are built but only ids 0 to 2500 are expected: the tool prints the first 2501
    // rows and then exits 2 because of the one left over.
    for (int i = 0; i < 2502; ++i) {
        tooMany += Record(std::to_string(i), "row " + std::to_string(i));
        if (i < 2501) expectedTooMany << i << "\trow " << i << "\n";
    }
    struct Case { const char* name; std::string bytes; int status; std::string out; };
    // Blanks around a Line are trimmed, and the Windows-1252 byte comes out as its UTF-8 form. The
    // Line of the third case, with fields split by '|', prints with "thoroughfare" in place of its
    // id 7, and an empty file or text that is no reply exits 2.
    const Case cases[] = {
        {"rows with trimmed lines", Reply(Record("11", " 1 High St ") + Record("12", "2 High St")), 0,
         "11\t1 High St\n12\t2 High St\n"},
        {"Windows-1252 bytes", Reply(Record("5", "Caf\xE9 Row")), 0, "5\tCaf\xC3\xA9 Row\n"},
        {"thoroughfare result", Reply(Record("7", "High St|Marshby||ZZ99 4IU")), 0,
         "thoroughfare\tHigh St|Marshby||ZZ99 4IU\n"},
        {"no records", Reply(""), 0, ""},
        {"empty file: no saved reply", "", 2, ""},
        {"text that is no reply", "Hello, this is not a reply\n<record><id>1</id></record>", 2, ""},
        {"more rows than the table", Reply(tooMany), 2, expectedTooMany.str()},
    };
    for (const auto& c : cases) {
        // Every case overwrites the same file before running, so no case sees the bytes of the one
        // before it.
        const std::string path = dir + "kestro_tool_reply.xml";
        WriteFile(path, c.bytes);
        const ToolRun run = kestro::testing::RunKestroTool({"rows", path});
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err.empty(), c.status == 0) << c.name << ": " << run.err;
    }
}

TEST(KestroTool, RowsOfAMissingFileIsAnError) {
    // A file that does not exist exits 2, with its name in the message.
    const ToolRun run = kestro::testing::RunKestroTool({"rows", ::testing::TempDir() + "no_such_reply.xml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no_such_reply.xml"), std::string::npos);
}

// A folder named where a file is read is refused as a file that can't be read (its first read used to
// throw and abort the tool).
TEST(KestroTool, AFolderIsNoFileToRead) {
    // gtest's temp folder is a folder that surely exists, so it serves as the path that is no
    // file.
    const std::string folder = ::testing::TempDir();
    for (const char* command : {"rows", "check-definitions"}) {
        const ToolRun run = kestro::testing::RunKestroTool({command, folder});
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.out, "") << command;
        // The message is exact: the command's name, "cannot read", the path and a newline.
        EXPECT_EQ(run.err, std::string("kestro-tool ") + command + ": cannot read " + folder + "\n") << command;
    }
}

}  // namespace
