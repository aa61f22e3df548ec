// kestro-tool set-editor-password on Linux: it prints the value to store, a hash that verifies, and
// never the password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native_tool_runner.h"
#include "common/pbkdf2_password_hasher.h"
#include "platform/openssl/openssl_key_derivation.h"

namespace kestro {
namespace {

using testing::ToolRun;

// The password carries two non-ASCII bytes so the hash is checked over exact bytes, not only plain
// ASCII.
TEST(SetEditorPasswordTool, PrintsAHashOfThePasswordAndHowToStoreIt) {
    OpenSslKeyDerivation system;
    Pbkdf2PasswordHasher hasher(system);
    const ToolRun run = testing::RunKestroTool({"set-editor-password", "s3cret pw \xC2\xA3"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    // Standard output must be exactly one line: its only newline is the last character, and the
    // hash is everything before it.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    const std::string hash = run.out.substr(0, run.out.size() - 1);
    // The tool's output verifies against the same PBKDF2 hasher over OpenSSL, so it is a real hash
    // of these bytes and not just some text.
    EXPECT_TRUE(hasher.Verify("s3cret pw \xC2\xA3", hash)) << hash;
    // Standard error carries the reg add command, for the 32-bit registry view, that stores the
    // printed hash as EditorPassword.
    EXPECT_NE(run.err.find("reg add HKLM\\SOFTWARE\\Quorvel /reg:32 /f /v EditorPassword /t REG_SZ /d \"" + hash + "\""),
              std::string::npos)
        << run.err;
    // No part of the password may appear on either stream.
    EXPECT_EQ((run.out + run.err).find("s3cret"), std::string::npos);

    // From standard input, with the line end a Windows editor leaves.
    const ToolRun piped = testing::RunNativeProgram(
        "/bin/sh", {"-c", "printf 'piped pw\\r\\n' | \"$0\" set-editor-password -", KESTRO_TOOL_PATH});
    // "-" reads the password from standard input; "$0" is the tool path passed after the script,
    // and printf ends the line with CR LF.
    ASSERT_EQ(piped.status, 0) << piped.err;
    // Verifying against "piped pw" alone shows that the CR LF line end is stripped before hashing.
    EXPECT_TRUE(hasher.Verify("piped pw", piped.out.substr(0, piped.out.find('\n')))) << piped.out;
    EXPECT_EQ((piped.out + piped.err).find("piped"), std::string::npos);
}

// Each bad call exits with status 2, writes nothing to standard output, and names its problem and
// the usage on standard error.
TEST(SetEditorPasswordTool, ArgumentErrorsNeverRepeatWhatWasTyped) {
    struct Case { const char* name; std::vector<std::string> args; std::string problem; };
    const Case cases[] = {
        {"no password", {"set-editor-password"}, "PASSWORD is missing"},
        {"two words", {"set-editor-password", "secret1", "secret2"}, "one PASSWORD only, not 2"},
        {"empty", {"set-editor-password", ""}, "the password is empty"},
        {"nothing on standard input", {"set-editor-password", "-"}, "the password is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = testing::RunKestroTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("kestro-tool set-editor-password: " + c.problem), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: kestro-tool set-editor-password PASSWORD|-"), std::string::npos) << run.err;
        // The typed words ("secret1", "secret2") must never be echoed in an error.
        EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace kestro
