// A file replaced through a temporary file of its own beside it: created only where no name is (a
// planted link is passed over, never followed), filled in, and renamed over the target, or given up
// with the target left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/replacement_file.h"
#include "fixtures/lookup_server_process.h"

namespace kestro {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates or truncates the file. The temporary stream closes at the end of the statement, so the
// bytes are on disk before the next line runs.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Lists the folder's entry names sorted, so comparisons do not depend on directory order. Used to
// prove that no temporary file is left behind.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The random parts of the temporary names, in this order.
ReplacementFile::NameSource NamesInTurn(std::vector<std::string> parts) {
    // The index wraps round, so a single part repeats forever: with {"same"} every attempt asks
    // for the name target plus ".same.tmp".
    return [parts, next = std::size_t{0}]() mutable { return parts[next++ % parts.size()]; };
}

// Names one and two are already taken by links, so the file must be made at the third name. After
// the commit both links remain, the victim is untouched and the target is a regular file.
TEST(ReplacementFile, LinksPlantedAtTheNextNamesArePassedOverNeverFollowed) {
    TempFolder folder;
    const std::string target = folder.File("data.dat"), victim = folder.File("victim.txt");
    Put(target, "old");
    Put(victim, "not ours");
    fs::create_symlink(victim, target + ".one.tmp");
    // A link to no file: following it would create the file it names.
    fs::create_symlink(folder.File("made-through-a-link"), target + ".two.tmp");

    ReplacementFile file;
    ASSERT_TRUE(file.Open(target, NamesInTurn({"one", "two", "three"}))) << file.Error();
    EXPECT_EQ(file.TemporaryPath(), target + ".three.tmp");
    ASSERT_TRUE(file.Write("new "));
    ASSERT_TRUE(file.Write("content"));
    ASSERT_TRUE(file.Commit()) << file.Error();

    EXPECT_EQ(Bytes(target), "new content");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Bytes(victim), "not ours");
    // The dangling link was never opened, or the file it names would now exist.
    EXPECT_FALSE(fs::exists(folder.File("made-through-a-link")));
    EXPECT_EQ(Names(folder.File("")),
              (std::vector<std::string>{"data.dat", "data.dat.one.tmp", "data.dat.two.tmp", "victim.txt"}));
}

TEST(ReplacementFile, EveryNameTakenIsAFailureThatWritesNothing) {
    TempFolder folder;
    const std::string target = folder.File("data.dat"), victim = folder.File("victim.txt");
    Put(victim, "not ours");
    fs::create_symlink(victim, target + ".same.tmp");
    ReplacementFile file;
    // Every attempt gets the same name, which is already a link, so Open fails. After that, Write
    // and Commit fail too, and neither the victim nor the target is created or changed.
    EXPECT_FALSE(file.Open(target, NamesInTurn({"same"})));
    // The error joins the target path with the system's message for a name that already exists.
    EXPECT_EQ(file.Error(), "cannot write a temporary file beside " + target + ": File exists");
    EXPECT_FALSE(file.Write("x"));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Bytes(victim), "not ours");
    EXPECT_FALSE(fs::exists(target));
}

TEST(ReplacementFile, TwoReplacementsOfOneTargetAtOnceEachHaveTheirOwnFile) {
    TempFolder folder;
    const std::string target = folder.File("data.dat");
    ReplacementFile first, second;
    ASSERT_TRUE(first.Open(target));
    ASSERT_TRUE(second.Open(target));
    // Each Open draws its own temporary name from the default name source, so two writers of one
    // target never share a file.
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    ASSERT_TRUE(first.Write("first"));
    ASSERT_TRUE(second.Write("second"));
    ASSERT_TRUE(second.Commit());
    // Committed in reverse order: second is renamed onto the target first, then first replaces it.
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(Bytes(target), "first");  // the last renamed is the file, whole
    EXPECT_EQ(Names(folder.File("")), std::vector<std::string>{"data.dat"});
}

TEST(ReplacementFile, AHeaderFilledInLastLandsAtTheStart) {
    TempFolder folder;
    const std::string target = folder.File("data.dat");
    ReplacementFile file;
    ASSERT_TRUE(file.Open(target));
    ASSERT_TRUE(file.Write("????body"));
    // Four placeholder bytes are overwritten at offset zero. The following Write still appends
    // after "body", so WriteAt does not move the append position.
    ASSERT_TRUE(file.WriteAt(0, "HEAD"));
    ASSERT_TRUE(file.Write(" tail"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Bytes(target), "HEADbody tail");
}

TEST(ReplacementFile, AReplacementGivenUpLeavesTheTargetAndNoTemporaryFile) {
    TempFolder folder;
    const std::string target = folder.File("data.dat");
    Put(target, "old");
    {
        // Leaving scope without Commit gives the replacement up. The temporary file exists while
        // it is open and is gone afterwards, while the target keeps "old".
        ReplacementFile file;
        ASSERT_TRUE(file.Open(target));
        ASSERT_TRUE(file.Write("half of the new"));
        EXPECT_TRUE(fs::exists(file.TemporaryPath()));
    }
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(Names(folder.File("")), std::vector<std::string>{"data.dat"});

    ReplacementFile nowhere;
    // Open fails when the folder that would hold the temporary file does not exist.
    EXPECT_FALSE(nowhere.Open(folder.File("no-such-folder/data.dat")));
    EXPECT_EQ(nowhere.Error(), "cannot write a temporary file beside " + folder.File("no-such-folder/data.dat") +
                                   ": No such file or directory");
}

}  // namespace
}  // namespace kestro
