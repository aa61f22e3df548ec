#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "us_layout_key_records.h"

namespace kestro {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;  // stdout, or stderr when asked for
};

std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ToolRun RunKeysTool(const std::string& sequence, bool readStderr = false) {
    const std::string command = std::string(KESTRO_TOOL_PATH) + " keys " + ShellQuoted(sequence) +
                                (readStderr ? " 2>&1 >/dev/null" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(KeysTool, PrintsTheUsLayoutRecordsOfASequence) {
    const ToolRun run = RunKeysTool(test::kUsLayoutSequence);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, test::kUsLayoutRecords);

    const ToolRun parens = RunKeysTool("{(}{)}");
    EXPECT_EQ(parens.out, "16 0 0\n57 0 0\n57 10 2\n16 0 2\n16 0 0\n48 0 0\n48 11 2\n16 0 2\n");
}

TEST(KeysTool, FailingSequenceGivesItsErrorOnStderrAndStatus2) {
    EXPECT_EQ(RunKeysTool("abc+").out, "");
    const ToolRun run = RunKeysTool("abc+", true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("modifier \"+\""), std::string::npos) << run.out;
}

}  // namespace
}  // namespace kestro
