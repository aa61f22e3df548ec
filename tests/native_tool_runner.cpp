/*
 * Runs a program through the shell with every argument single-quoted, sends its standard output
 * and error to two temporary files, and takes standard input from /dev/null so the program cannot
 * wait for input. After std::system returns, the exit status is decoded and both files are read
 * back and deleted.
 */
#include "native_tool_runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestro::testing {

namespace {

std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    // A quote inside the text closes the quoting, adds an escaped quote and reopens it, so it's
    // becomes 'it'\''s'.
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadAndRemove(const std::filesystem::path& path) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is closed at the end of the block above, before the file is removed; the
    // error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return text;
}

}  // namespace

ToolRun RunKestroTool(const std::vector<std::string>& args) { return RunNativeProgram(KESTRO_TOOL_PATH, args); }

ToolRun RunNativeProgram(const std::string& path, const std::vector<std::string>& args) {
    static int calls = 0;
    const std::filesystem::path dir = ::testing::TempDir();
    const std::string stem = "kestro_tool_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
    const auto outPath = dir / (stem + ".out");
    const auto errPath = dir / (stem + ".err");
    std::string command = ShellQuoted(path);
    for (const auto& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(outPath.string()) + " 2>" + ShellQuoted(errPath.string()) + " </dev/null";
    ToolRun run;
    const int raw = std::system(command.c_str());
    // A program ended by a signal has no exit code and is reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAndRemove(outPath);
    run.err = ReadAndRemove(errPath);
    return run;
}

}  // namespace kestro::testing
