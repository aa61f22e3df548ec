// kestro-tool build-data and local-find: local data files built from CSV text and searched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native_tool_runner.h"

namespace {

using kestro::testing::RunKestroTool;
using kestro::testing::ToolRun;

const std::string kSample = std::string(KESTRO_SOURCE_DIR) + "/docs/local-data-sample.csv";

// Returns an empty folder under the gtest temp folder, named from the given name and this
// process's id; whatever an earlier run left there is removed first, so the checks that list a
// folder's contents see only what the test itself puts there.
std::filesystem::path FreshDir(const std::string& name) {
    // A folder of this test process's own: CTest runs the tests of this file side by side, each in a
    // process of its own that builds the sample again.
    const auto dir = std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()));
    // remove_all on a path that does not exist removes nothing, so a first run goes straight on to
    // creating the folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode writes the bytes exactly as given, so a "\r\n" reaches the file unchanged; the
// temporary stream is flushed and closed at the end of the statement.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The sample built once for every search below.
class LocalData : public ::testing::Test {
protected:
    // Runs once, before the first LocalData test: it builds the sample into dir_, which every test
    // of the suite then searches; if the build fails, ASSERT_EQ stops the setup.
    static void SetUpTestSuite() {
        dir_ = FreshDir("local_data_sample").string();
        const ToolRun run = RunKestroTool({"build-data", kSample, "--out", dir_});
        ASSERT_EQ(run.status, 0) << run.err;
        // The build reports what it read: the sample gives 3 postcodes and 15 addresses, the same
        // 15 that verify reports for a whole build.
        EXPECT_NE(run.out.find("postcodes: 3\naddresses: 15\n"), std::string::npos) << run.out;
    }
    // Shared by every test of the suite, so DamagedFileIsRefusedByName damages a copy and leaves
    // this folder whole for the other tests.
    static std::string dir_;
};
std::string LocalData::dir_;

// Each case fixes the tool's whole stdout and stderr: a found address prints as an index, a tab
// and the address line, and a failed search exits 1 with the typed text quoted on stderr.
TEST_F(LocalData, SearchesListTheRowsOfTheBuiltData) {
    struct Case { const char* name; std::string text; int status; std::string out; std::string err; };
    // In the fourth case the postcode is lowercase and has a letter l where the digit 1 belongs;
    // the tool names the postcode it really searched on stderr and still exits 0. GIR 0AA is
    // absent from the sample, so it fails like ZZ1 1ZZ, quoted exactly as typed.
    const Case cases[] = {
        {"postcode", "CW7 4BN", 0,
         "0\tT\xC5\xB7 Celyn Bakery, 2 Heol y Nant, Caerwen, CW7 4BN\n"
         "1\t4 Heol y Nant, Caerwen, CW7 4BN\n"
         "2\tBryn Awel, Heol y Nant, Caerwen, CW7 4BN\n",
         ""},
        {"postcode and house number", "AB9 1XY, 3", 0, "0\t3 Larkspur Road, Ashbridge, AB9 1XY\n", ""},
        {"number that is no whole number stays with the building", "AB9 2QT, 16A", 0,
         "0\t16A The Old Forge, Mill Lane, Netherby, Ashbridge, AB9 2QT\n", ""},
        {"a postcode typed with slips is searched as the lookup window puts it right", "ab9 lXY, 3", 0,
         "0\t3 Larkspur Road, Ashbridge, AB9 1XY\n", "kestro-tool local-find: searching for AB9 1XY\n"},
        {"unknown postcode, named in the message", "ZZ1 1ZZ", 1, "",
         "kestro-tool local-find: no addresses found for 'ZZ1 1ZZ'\n"},
        {"a special postcode is searched as typed", "GIR 0AA", 1, "",
         "kestro-tool local-find: no addresses found for 'GIR 0AA'\n"},
    };
    // Every case runs against the same built folder; EXPECT does not stop the loop, so each
    // failing case is reported under its own name.
    for (const auto& c : cases) {
        const ToolRun run = RunKestroTool({"local-find", dir_, c.text});
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// With "-" as TEXT the tool reads one search per line from stdin and heads each with a "search"
// line; the first line ends in "\r\n", and the expected "search\tAB9 1XY, 2" shows that the
// carriage return is not taken into the search.
TEST_F(LocalData, DashReadsOneSearchALine) {
    const auto input = std::filesystem::path(dir_) / "searches.txt";
    WriteFile(input, "AB9 1XY, 2\r\nZZ1 1ZZ\nCW7 4BN, 4\n");
    // The tool runs under /bin/sh so that stdin can come from the file; the tool path, the data
    // folder and the input file arrive as $0, $1 and $2, each quoted so that a path with blanks
    // stays one argument.
    const ToolRun run = kestro::testing::RunNativeProgram(
        "/bin/sh", {"-c", "\"$0\" local-find \"$1\" - <\"$2\"", KESTRO_TOOL_PATH, dir_, input.string()});
    // One search without a result makes the whole run exit 1, yet the search after it is still
    // answered, and only that failure is written to stderr.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "search\tAB9 1XY, 2\n0\t2 Larkspur Road, Ashbridge, AB9 1XY\n"
              "search\tZZ1 1ZZ\n"
              "search\tCW7 4BN, 4\n0\t4 Heol y Nant, Caerwen, CW7 4BN\n");
    EXPECT_EQ(run.err, "kestro-tool local-find: no addresses found for 'ZZ1 1ZZ'\n");
}

TEST_F(LocalData, DamagedFileIsRefusedByName) {
    // The damaged copy goes into a folder of its own, so the shared dir_ stays whole.
    const auto damaged = FreshDir("local_data_truncated");
    const auto full = damaged / "PAF_FULL.dat";
    std::filesystem::copy_file(std::filesystem::path(dir_) / "PAF_FULL.dat", full);
    // Cutting 10 bytes off the end is enough for local-find to refuse the file, with status 3 and
    // the file's full path on stderr.
    std::filesystem::resize_file(full, std::filesystem::file_size(full) - 10);
    const ToolRun run = RunKestroTool({"local-find", damaged.string(), "AB9 1XY"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(full.string()), std::string::npos) << run.err;

    // An empty folder, where the data is missing rather than damaged, also gives status 3.
    const ToolRun missing = RunKestroTool({"local-find", FreshDir("local_data_none").string(), "AB9 1XY"});
    EXPECT_EQ(missing.status, 3) << missing.err;
}

// Manager, the local-data manager of an installation: the same build, and the check start-up makes.
TEST_F(LocalData, ManagerBuildsChecksAndDescribesTheData) {
    // Runs the manager program the way RunKestroTool runs the tool, returning the same ToolRun of
    // status, stdout and stderr.
    const auto manager = [](const std::vector<std::string>& args) {
        return kestro::testing::RunNativeProgram(KESTRO_MANAGER_PATH, args);
    };
    const auto built = FreshDir("local_data_manager");
    // build takes the same arguments as build-data and writes PAF_THOURGHFARE.dat beside the other
    // data file.
    const ToolRun build = manager({"build", kSample, "--out", built.string()});
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_TRUE(std::filesystem::exists(built / "PAF_THOURGHFARE.dat"));

    const ToolRun verify = manager({"verify", built.string()});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_EQ(verify.out, "good: (15 addresses)\n");
    const ToolRun info = manager({"info", built.string()});
    EXPECT_EQ(info.status, 0) << info.err;
    // Only a middle piece is matched, because the byte count before it and the details after
    // "format 2, " are not fixed here; it shows a line ending in the counts 3 and 15, followed by
    // the line for PAF_THOURGHFARE.dat.
    EXPECT_NE(info.out.find(" bytes, 3 postcodes, 15 addresses\nPAF_THOURGHFARE.dat: format 2, "), std::string::npos)
        << info.out;

    const auto full = built / "PAF_FULL.dat";
    // This is the same damage as in DamagedFileIsRefusedByName, but the manager's verify and info
    // commands report it with status 1, not 3.
    std::filesystem::resize_file(full, std::filesystem::file_size(full) - 10);
    const ToolRun refused = manager({"verify", built.string()});
    EXPECT_EQ(refused.status, 1);
    // rfind(text, 0) == 0 checks that the message starts with this text; whatever follows "is
    // truncated" is left free.
    EXPECT_EQ(refused.err.rfind("refused: The address-data file " + full.string() + " is truncated", 0), 0u)
        << refused.err;
    const ToolRun refusedInfo = manager({"info", built.string()});
    EXPECT_EQ(refusedInfo.status, 1);
    // info prints the refusal on stdout, after the file's name, while verify prints it on stderr.
    EXPECT_EQ(refusedInfo.out.rfind("PAF_FULL.dat: refused: The address-data file " + full.string(), 0), 0u)
        << refusedInfo.out;

    // Running with no command or with an unknown command both exit with status 2.
    EXPECT_EQ(manager({}).status, 2);
    EXPECT_EQ(manager({"rebuild"}).status, 2);
}

TEST(LocalDataBuild, BadLineStopsTheBuildAndWritesNothing) {
    const auto dir = FreshDir("local_data_bad");
    const auto csv = dir / "bad.csv";
    WriteFile(csv,
              "organisation,building,number,street,locality,town,county,postcode\n"
              ",,1,High Street,,Town,County,AB1 1AA\n"
              ",,2,High Street,,Town,County,62704\n");
    // The good sample first: its addresses are read, but nothing is written for them either.
    const ToolRun run = RunKestroTool({"build-data", kSample, csv.string(), "--out", dir.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(csv.string() + ":3: '62704' is no UK postcode\n", 0), 0u) << run.err;
    std::vector<std::string> left;
    // The order of directory_iterator is unspecified, but one entry is expected, so the list needs
    // no sorting.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"bad.csv"});
}

// A link planted where the data files' temporary files were once written (the target's name and
// ".tmp") is never written through: the file it points to stays as it was, the data files are built
// whole beside it, and a second build leaves nothing more behind than the first.
TEST(LocalDataBuild, LinksPlantedBesideTheDataFilesAreNeverWrittenThrough) {
    const auto dir = FreshDir("local_data_links");
    const auto out = dir / "out";
    std::filesystem::create_directories(out);
    const auto victim = dir / "victim.txt";
    WriteFile(victim, "not the tool's to write");
    // This link points at a file that exists and must keep its content through both builds.
    std::filesystem::create_symlink(victim, out / "PAF_FULL.dat.tmp");
    // A link to a file that does not exist yet: following it would create that file.
    std::filesystem::create_symlink(dir / "created-through-the-link", out / "PAF_THOURGHFARE.dat.tmp");

    // The second round meets the data files from the first as well as the links, and must leave
    // the same four names behind.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("build " + std::to_string(round));
        const ToolRun build = RunKestroTool({"build-data", kSample, "--out", out.string()});
        ASSERT_EQ(build.status, 0) << build.err;
        std::ifstream in(victim, std::ios::binary);
        // Reads the whole file into one string, so that any change to its content shows.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the tool's to write");
        EXPECT_FALSE(std::filesystem::exists(dir / "created-through-the-link"));
        // PAF_FULL.dat must be a plain file here, not the planted link moved into its place.
        EXPECT_FALSE(std::filesystem::is_symlink(out / "PAF_FULL.dat"));
        const ToolRun verify = RunKestroTool({"verify-data", out.string()});
        // verify-data reads the new files; "good: (15 addresses)" shows that the build is whole.
        EXPECT_EQ(verify.out, "good: (15 addresses)\n") << verify.err;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        // The two planted .tmp links are still there next to the two data files; the list is
        // sorted first because directory order is unspecified.
        EXPECT_EQ(left, (std::vector<std::string>{"PAF_FULL.dat", "PAF_FULL.dat.tmp", "PAF_THOURGHFARE.dat",
                                                  "PAF_THOURGHFARE.dat.tmp"}));
    }
}

// Each case must exit 2 with stderr starting with the problem line; the usage text after it is not
// checked here. The third case needs /nonexistent/x to be missing.
TEST(LocalDataBuild, ArgumentErrors) {
    struct Case { const char* name; std::vector<std::string> args; std::string problem; };
    const Case cases[] = {
        {"no CSV", {"build-data", "--out", "."}, "kestro-tool build-data: a CSV file is needed\n"},
        {"no --out", {"build-data", "a.csv"}, "kestro-tool build-data: --out DIR is missing\n"},
        {"--out without a folder", {"build-data", "a.csv", "--out", "/nonexistent/x"},
         "kestro-tool build-data: --out needs an existing folder, not '/nonexistent/x'\n"},
        {"local-find without TEXT", {"local-find", "."}, "kestro-tool local-find: DIR and TEXT are needed\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunKestroTool(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err.rfind(c.problem, 0), 0u) << c.name << ": " << run.err;
    }
}

}  // namespace
