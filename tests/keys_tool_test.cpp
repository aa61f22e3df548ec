/*
 * Runs the kestro tool's keys command as a separate process and checks its output: a header, then
 * one line per US-layout record, with warnings and errors on stderr.
 */
#include <gtest/gtest.h>


#include <cstdio>
#include <string>

#include "us_layout_key_records.h"
#include "native_tool_runner.h"

namespace kestro {
namespace {

using testing::RunKestroTool;
using testing::ToolRun;


TEST(KeysTool, PrintsTheUsLayoutRecordsOfASequence) {
    const ToolRun run = RunKestroTool({"keys", test::kUsLayoutSequence});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string(test::kKeysToolHeader) + test::kUsLayoutRecords);

    // The columns are virtual key, scan code and flags, with 2 marking a key up. "{(}" is Shift,
    // then 57 with scan 10, then Shift up.
    const ToolRun parens = RunKestroTool({"keys", "{(}{)}"});
    EXPECT_EQ(parens.out, std::string(test::kKeysToolHeader) +
                              "16 0 0\n57 0 0\n57 10 2\n16 0 2\n16 0 0\n48 0 0\n48 11 2\n16 0 2\n");

    // A character no key of the layout types goes as a Unicode record, the character in the scan
    // code column; the empty sequence prints the header alone.
    EXPECT_EQ(RunKestroTool({"keys", "\xE2\x82\xAC"}).out, std::string(test::kKeysToolHeader) + "0 8364 4\n0 8364 6\n");
    EXPECT_EQ(RunKestroTool({"keys", ""}).out, test::kKeysToolHeader);
}

TEST(KeysTool, WarnsOfTyposOnStderrAndTypesAsTheGrammarSays) {
    const ToolRun clean = RunKestroTool({"keys", "{enter}{tab 2}{}}"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");

    const ToolRun typo = RunKestroTool({"keys", "{entr}x}"});
    EXPECT_EQ(typo.status, 0);
    // The typo types what its warning says, so the output equals that of "ex}". The stray brace is
    // character 8 of "{entr}x}".
    EXPECT_EQ(typo.out, RunKestroTool({"keys", "ex}"}).out);
    EXPECT_EQ(typo.err,
              "kestro-tool: warning: {entr} is not a key name; it types \"e\"\n"
              "kestro-tool: warning: \"}\" at character 8 closes nothing; it types \"}\"\n");
}

TEST(KeysTool, FailingSequenceGivesItsErrorOnStderrAndStatus2) {
    // A sequence ending in a modifier prints nothing to stdout, exits with status 2 and names the
    // modifier on stderr.
    const ToolRun run = RunKestroTool({"keys", "abc+"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("modifier \"+\""), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kestro
