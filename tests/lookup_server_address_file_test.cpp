// lookup-server with --address-data: its searches by postcode, sector and outward code read the local
// address-data file made from its own database (--export-csv, then kestro-tool build-data), and answer
// exactly as the database answers them; a file made from other data is refused at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_case.h"
#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "server/request_address.h"
#include "server/scramble.h"

namespace kestro {
namespace {

using testing::DemoAccount;
using testing::Fetch;
using testing::GenerateDemoData;
using testing::Lines;
using testing::ListedPostcodes;
using testing::LookupServerProcess;
using testing::RunKestroTool;
using testing::RunLookupServer;
using testing::RunLookupServerCommand;
using testing::Tag;
using testing::TempFolder;
using testing::ToolRun;

// Counts occurrences, resuming one character past each match, so overlapping matches count; for
// example, "aa" in "aaa" gives 2.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The reply without the server's own address (each server of the test has a port of its own).
std::string WithoutBase(std::string reply, const std::string& base) {
    // The search resumes at the index just replaced, so text after each inserted "BASE" is still
    // scanned.
    for (size_t at = reply.find(base); at != std::string::npos; at = reply.find(base, at)) reply.replace(at, base.size(), "BASE");
    return reply;
}

// One database generated and copied, so that each server charges its own copy of the same demo
// account; the data file built from the first through the CSV export.
class AddressFileServer : public ::testing::Test {
protected:
    // Runs once before all tests of the fixture. The copy is taken right after generation, before
    // any server has charged file.db, so both files start with the same account and credits. The
    // CSV is exported from file.db, so the built data matches both copies.
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        demo_ = GenerateDemoData(folder_->File("file.db"));
        std::filesystem::copy_file(folder_->File("file.db"), folder_->File("sqlite.db"));
        const std::string csv = folder_->File("addresses.csv");
        // A failed ASSERT here only returns from SetUpTestSuite, and the tests then fail on their
        // own checks.
        ASSERT_NE(RunLookupServer({"--db", folder_->File("file.db"), "--export-csv", csv}), "");
        const ToolRun built = RunKestroTool({"build-data", csv, "--out", DataFolder()});
        ASSERT_EQ(built.status, 0) << built.err;
        // Exactly six postcodes are expected; RepliesAreThoseOfTheDatabase asserts that count
        // before using index 2.
        postcodes_ = ListedPostcodes(folder_->File("file.db"), 6);
    }
    static void TearDownTestSuite() { delete folder_; }
    // The temporary folder itself, where build-data wrote its output; the refusal test shows the
    // server looks for PAF_FULL.dat in this folder.
    static std::string DataFolder() { return folder_->File(""); }

    static TempFolder* folder_;
    static DemoAccount demo_;
    static std::vector<std::string> postcodes_;
};

TempFolder* AddressFileServer::folder_ = nullptr;
DemoAccount AddressFileServer::demo_;
std::vector<std::string> AddressFileServer::postcodes_;

// Sends the country as "cu" and the search text as the "Postcode" parameter, with the account's id
// and its password passed through ScrambledValue.
std::string Search(const std::string& base, const DemoAccount& account, const std::string& country,
                   const std::string& text) {
    return Fetch(RequestAddress(base + "/AppQueryData.aspx")
                     .Add("co", account.coid)
                     .Add("ps", ScrambledValue(account.password))
                     .Add("cu", country)
                     .Add("Postcode", text)
                     .Text());
}

TEST_F(AddressFileServer, RepliesAreThoseOfTheDatabase) {
    ASSERT_EQ(postcodes_.size(), 6u);
    // Each server runs on its own copy of the one database and charges it, so the credits left in
    // their replies stay equal and whole replies can be compared.
    LookupServerProcess fromFile(folder_->File("file.db"), {"--address-data", DataFolder()});
    LookupServerProcess fromDatabase(folder_->File("sqlite.db"));

    // The same search of both servers (each charges its own copy of the account).
    const auto searchBoth = [&](const std::string& country, const std::string& text) {
        const std::string file = Search(fromFile.Base(), demo_, country, text);
        const std::string database = Search(fromDatabase.Base(), demo_, country, text);
        // Every search, including the malformed and unknown ones, must still get a reply carrying
        // a Confirm tag.
        EXPECT_NE(file.find("<Confirm>"), std::string::npos) << file;
        EXPECT_EQ(WithoutBase(file, fromFile.Base()), WithoutBase(database, fromDatabase.Base()));
        return file;
    };

    // A house number and a house name or organisation of the postcodes, from their rows.
    const std::string pc = postcodes_[2];
    // For "AB1 2CD", outward is "AB1" and sector is "AB1 2", the outward code plus the blank and
    // the first inward digit.
    const std::string outward = pc.substr(0, pc.find(' '));
    const std::string sector = pc.substr(0, pc.find(' ') + 2);
    std::string premiseNumber, premiseName;
    for (const auto& p : postcodes_) {
        const std::string reply = searchBoth("UK", p);
        for (const auto& line : Lines(reply)) {
            const std::string row = Tag(line, "Line");
            if (row.empty()) continue;
            const std::string first = row.substr(0, row.find(','));
            // A row counts as numbered when its first non-digit is its first blank. "12 High St"
            // gives 2 and 2, so it is numbered; "Rose Cottage" gives 0 and 4, so it is not.
            const bool numbered = first.find_first_not_of("0123456789") == first.find(' ');
            // This gives a search such as "AB1 2CD, 12". The name form instead takes the first
            // four letters in lower case with no blank after the comma, which tests a partial
            // match that ignores case.
            if (numbered && premiseNumber.empty()) premiseNumber = p + ", " + first.substr(0, first.find(' '));
            if (!numbered && premiseName.empty()) premiseName = p + "," + LowerAscii(first.substr(0, 4));
        }
    }
    ASSERT_FALSE(premiseNumber.empty());
    ASSERT_FALSE(premiseName.empty());

    struct Case {
        const char* name;
        std::string text;
        bool lists;  // whether the file's server must list rows for it (on UK)
    };
    // The lists flag is checked only on UK; for every country, each case is checked only for
    // agreement with the database server.
    const Case cases[] = {
        {"postcode", pc, true},
        {"postcode in lower case without its blank", LowerAscii(outward + pc.substr(pc.find(' ') + 1)), true},
        {"house number after the comma", premiseNumber, true},
        {"house name or organisation after the comma", premiseName, true},
        {"premise that matches nothing lists the postcode", pc + ", 9999", true},
        {"premise of a number's first digit only", pc + ", 1", true},
        {"empty premise", pc + " ,", true},
        {"outward code", outward, true},
        {"sector", sector, true},
        {"sector with two blanks", outward + "  " + sector.substr(sector.size() - 1), true},
        {"sector written without its blank is an outward code", outward + sector.substr(sector.size() - 1), false},
        {"unknown postcode", "ZZ9 9ZZ", false},
        {"unknown sector", "ZZ9 9", false},
        {"unknown outward code", "ZZ9", false},
        {"postcode with a letter too many", pc + "X", false},
        {"commas only", ",,", false},
        {"sector with a comma", sector + ", 1", false},
        {"words of an address", "ltd", false},
        {"ZIP code", "10000", false},
        {"control characters", "AB1\t1\x01", false},
        {"nothing", "", false},
    };
    size_t listed = 0;
    // UKT and UKFZ answers are compared with the database server but are not required to list
    // rows.
    for (const char* country : {"UK", "UKT", "UKFZ"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(country) + ": " + c.name + " '" + c.text + "'");
            const std::string file = searchBoth(country, c.text);
            if (std::string(country) == "UK" && c.lists) {
                EXPECT_GT(Count(file, "<record>"), 0u);
            }
            listed += Count(file, "<record>");
        }
    }
    // Across all countries and cases, more than 100 records must appear, so that two servers
    // agreeing on empty replies cannot pass.
    EXPECT_GT(listed, 100u);
}

TEST_F(AddressFileServer, FileOfOtherDataIsRefusedAtStart) {
    TempFolder other;
    const std::string otherDb = other.File("other.db");
    // A separate small database is generated with its own seed, so its addresses differ from the
    // built data.
    ASSERT_EQ(RunLookupServerCommand({"--db", otherDb, "--size", "small", "--seed", "7", "--generate-only"}).status, 0);
    struct Case {
        const char* name;
        std::string db, folder, problem;
    };
    const Case cases[] = {
        {"made from another database", otherDb, DataFolder(), "does not hold the addresses of the database"},
        {"no data file in the folder", folder_->File("sqlite.db"), other.File(""), other.File("PAF_FULL.dat")},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunLookupServerCommand(
            {"--db", c.db, "--port", "0", "--bind", "127.0.0.1", "--address-data", c.folder});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << c.name << ": " << run.err;
        // The absence of "Listening" shows that the refusal came before the server began serving.
        EXPECT_EQ(run.out.find("Listening"), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace kestro
