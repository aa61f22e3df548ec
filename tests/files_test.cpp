/*
 * Tests the file helpers against an in-memory FakeFileSystem: size and existence checks, joining a
 * folder and a name, reading text with uniform line ends and its bytes turned into UTF-8, and
 * replacing a file's text.
 */
#include <gtest/gtest.h>

#include "common/files.h"
#include "platform/fake/fake_file_system.h"

namespace kestro {
namespace {

// FileSize gives -1 for a missing file and 0 for an empty one. FileExists needs at least one byte,
// so an empty flag file counts as absent.
TEST(FileExists, NeedsAtLeastOneByte) {
    FakeFileSystem files;
    files.Put("C:\\k\\empty.flg", "");
    files.Put("C:\\k\\one.flg", "x");
    EXPECT_EQ(FileSize(files, "C:\\k\\missing.flg"), -1);
    EXPECT_EQ(FileSize(files, "C:\\k\\empty.flg"), 0);
    EXPECT_FALSE(FileExists(files, "C:\\k\\missing.flg"));
    EXPECT_FALSE(FileExists(files, "C:\\k\\empty.flg"));
    EXPECT_TRUE(FileExists(files, "C:\\k\\one.flg"));
}

// A folder's trailing backslash is not doubled, and an empty folder leaves the name alone.
TEST(PathIn, JoinsWithOneBackslash) {
    EXPECT_EQ(PathIn("C:\\Kestro", "Error1.log"), "C:\\Kestro\\Error1.log");
    EXPECT_EQ(PathIn("C:\\Kestro\\", "Error1.log"), "C:\\Kestro\\Error1.log");
    EXPECT_EQ(PathIn("", "Error1.log"), "Error1.log");
}

// The pipe replacement runs after the line ends are added, so when the end is "|" it is replaced
// too: "x|y\r\n" becomes "x|y|" and then "x<br>y<br>".
TEST(ReadTextFile, EndsEveryLineWithTheGivenEnd) {
    struct Case {
        const char* name;
        std::string bytes, pipe, lineEnd, out;
    };
    const Case cases[] = {
        {"CR LF lines", "a\r\nb\r\n", "", "\n", "a\nb\n"},
        {"last line without an end gets one", "a\r\nb", "", "|", "a|b|"},
        {"LF and lone CR end lines too", "a\nb\rc", "", "\r\n", "a\r\nb\r\nc\r\n"},
        {"empty lines kept", "a\r\n\r\nb\r\n", "", ";", "a;;b;"},
        {"pipes replaced after the line ends are added", "x|y\r\n", "<br>", "|", "x<br>y<br>"},
        {"Windows-1252 bytes read as such", "Caf\xE9 \x80\r\n", "", "\n", "Caf\xC3\xA9 \xE2\x82\xAC\n"},
        {"UTF-8 kept", "Caf\xC3\xA9\r\n", "", "\n", "Caf\xC3\xA9\n"},
        {"byte-order mark dropped", "\xEF\xBB\xBFhi", "", "\n", "hi\n"},
        {"empty file gives nothing", "", "", "\n", ""},
    };
    for (const auto& c : cases) {
        FakeFileSystem files;
        files.Put("C:\\k\\f.txt", c.bytes);
        EXPECT_EQ(ReadTextFile(files, "C:\\k\\f.txt", c.pipe, c.lineEnd), c.out) << c.name;
    }
    // A missing file reads as empty text, just as an empty file does.
    FakeFileSystem none;
    EXPECT_EQ(ReadTextFile(none, "C:\\k\\missing.txt", "", "\n"), "");
}

TEST(WriteTextFile, ReplacesTheFileWithTheTextAndALineEnd) {
    FakeFileSystem files;
    files.Put("C:\\k\\t.txt", "old content that is longer");
    EXPECT_TRUE(WriteTextFile(files, "C:\\k\\t.txt", "Caf\xC3\xA9"));
    EXPECT_EQ(files.Get("C:\\k\\t.txt"), "Caf\xC3\xA9\r\n");  // UTF-8, no byte-order mark

    // A failed write returns false and leaves the earlier content in place.
    files.FailWrites(true);
    EXPECT_FALSE(WriteTextFile(files, "C:\\k\\t.txt", "new"));
    EXPECT_EQ(files.Get("C:\\k\\t.txt"), "Caf\xC3\xA9\r\n");  // a failed write keeps the old file
}

}  // namespace
}  // namespace kestro
