// Local address data as CSV: the reader over named texts (quoting, line ends, empty fields, each
// kind of bad line with its number), the writer read back across the reader's buffer, and
// lookup-server's --export-csv read back against its database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

#include "fixtures/lookup_server_process.h"
#include "localdata/csv_reader.h"
#include "localdata/csv_writer.h"

namespace kestro {

// Compares all eight fields in header order through std::tie, so EXPECT_EQ works on rows and on
// vectors of rows.
bool operator==(const LocalAddressRow& a, const LocalAddressRow& b) {
    auto tie = [](const LocalAddressRow& r) {
        return std::tie(r.organisation, r.building, r.number, r.street, r.locality, r.town, r.county, r.postcode);
    };
    return tie(a) == tie(b);
}

// Prints a row's fields between bars, so a failed comparison shows which field differs.
std::ostream& operator<<(std::ostream& out, const LocalAddressRow& r) {
    return out << "{" << r.organisation << "|" << r.building << "|" << r.number << "|" << r.street << "|" << r.locality
               << "|" << r.town << "|" << r.county << "|" << r.postcode << "}";
}

namespace {

using testing::RunLookupServerCommand;
using testing::TempFolder;
using testing::ToolRun;

const std::string kHeader = "organisation,building,number,street,locality,town,county,postcode\n";

struct ReadResult {
    std::vector<LocalAddressRow> rows;
    std::string problem;
    // Stays 0 when reading ends without a problem.
    long long problemLine = 0;
};

// Reads until Next returns false, then takes the reader's problem and its line. It also checks
// that Rows() counts exactly the rows handed out and that Next stays false once reading has ended,
// whether at the end of the text or at a problem.
ReadResult ReadAll(const std::string& text) {
    std::istringstream in(text);
    LocalAddressCsvReader reader(in);
    ReadResult result;
    LocalAddressRow row;
    while (reader.Next(row)) result.rows.push_back(row);
    result.problem = reader.Problem();
    result.problemLine = reader.ProblemLine();
    EXPECT_EQ(reader.Rows(), static_cast<long long>(result.rows.size()));
    EXPECT_FALSE(reader.Next(row));  // nothing more after the end or a problem
    return result;
}

// The arguments follow the header's column order.
LocalAddressRow Row(std::string organisation, std::string building, std::string number, std::string street,
                    std::string locality, std::string town, std::string county, std::string postcode) {
    return {organisation, building, number, street, locality, town, county, postcode};
}

TEST(LocalDataCsv, ReadsAddressesAsWritten) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<LocalAddressRow> rows;
    };
    // Traced: "nm12ab" becomes "NM1 2AB", and " ec1a  1bb " loses its blanks and double space to
    // become "EC1A 1BB". Blanks around the other fields are kept as written. A leading byte-order
    // mark is dropped, and the header names match in any case.
    const Case cases[] = {
        {"plain fields", kHeader + "Acme Ltd,Mill House,12,High Street,Eastfield,Northam,Westshire,NM1 2AB\n",
         {Row("Acme Ltd", "Mill House", "12", "High Street", "Eastfield", "Northam", "Westshire", "NM1 2AB")}},
        {"empty fields, quoted or not", kHeader + ",\"\",7,Low Road,,Northam,,NM1 2AB\n",
         {Row("", "", "7", "Low Road", "", "Northam", "", "NM1 2AB")}},
        {"a comma inside quotes", kHeader + "\"Smith, Jones & Co\",,3,Quay Lane,,Porthaven,,PH2 9ZZ\n",
         {Row("Smith, Jones & Co", "", "3", "Quay Lane", "", "Porthaven", "", "PH2 9ZZ")}},
        {"a doubled quote inside quotes", kHeader + ",\"The \"\"Old\"\" Forge\",,Green Lane,,Northam,,NM1 2AB\n",
         {Row("", "The \"Old\" Forge", "", "Green Lane", "", "Northam", "", "NM1 2AB")}},
        {"a line break inside quotes", kHeader + ",\"Flat 1\nRiver Court\",,Water Street,,Northam,,NM1 2AB\n",
         {Row("", "Flat 1\nRiver Court", "", "Water Street", "", "Northam", "", "NM1 2AB")}},
        {"CR LF line ends",
         "organisation,building,number,street,locality,town,county,postcode\r\n,,1,A Street,,Northam,,NM1 2AB\r\n"
         ",,2,A Street,,Northam,,NM1 2AB\r\n",
         {Row("", "", "1", "A Street", "", "Northam", "", "NM1 2AB"),
          Row("", "", "2", "A Street", "", "Northam", "", "NM1 2AB")}},
        {"the last line without a line end", kHeader + ",,5,A Street,,Northam,,NM1 2AB",
         {Row("", "", "5", "A Street", "", "Northam", "", "NM1 2AB")}},
        {"the postcode in the post office's form", kHeader + ",,1,A Street,,Northam,,nm12ab\n,,2,A Street,,Northam,, ec1a  1bb \n",
         {Row("", "", "1", "A Street", "", "Northam", "", "NM1 2AB"),
          Row("", "", "2", "A Street", "", "Northam", "", "EC1A 1BB")}},
        {"blanks around other fields kept", kHeader + " Acme , , 12 ,High Street,,Northam,,NM1 2AB\n",
         {Row(" Acme ", " ", " 12 ", "High Street", "", "Northam", "", "NM1 2AB")}},
        {"UTF-8 letters", kHeader + ",Tŷ Gwyn,,Heol y Bryn,,Caerfryn,,CF1 1AA\n",
         {Row("", "Tŷ Gwyn", "", "Heol y Bryn", "", "Caerfryn", "", "CF1 1AA")}},
        {"a byte-order mark and a header in capitals",
         "\xEF\xBB\xBFORGANISATION,Building,NUMBER,Street,Locality,Town,County,Postcode\n,,1,A Street,,Northam,,NM1 2AB\n",
         {Row("", "", "1", "A Street", "", "Northam", "", "NM1 2AB")}},
        {"only the header", kHeader, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadAll(c.text);
        EXPECT_EQ(result.problem, "");
        EXPECT_EQ(result.rows, c.rows);
    }
}

TEST(LocalDataCsv, StopsAtTheFirstBadLineWithItsNumber) {
    const std::string good = ",,1,A Street,,Northam,,NM1 2AB\n";
    struct Case {
        const char* name;
        std::string text;
        size_t rowsBefore;
        long long line;
        std::string problem;
    };
    // A field of kMostCsvLineBytes bytes. Together with the rest of its line it goes past the
    // limit that the messages name, quoted or not.
    const std::string longText(kMostCsvLineBytes, 'x');
    const Case cases[] = {
        {"an empty file", "", 0, 1,
         "no header line; the file must start with organisation,building,number,street,locality,town,county,postcode"},
        {"a header of other columns", "name,street,town,postcode\n" + good, 0, 1,
         "the header line must be organisation,building,number,street,locality,town,county,postcode"},
        {"too few columns", kHeader + good + ",,2,A Street,Northam,,NM1 2AB\n", 1, 3, "7 columns where 8 are expected"},
        {"too many columns", kHeader + ",,2,A Street,,Northam,,NM1 2AB,UK\n", 0, 2, "9 columns where 8 are expected"},
        {"an empty line", kHeader + good + "\n" + good, 1, 3, "1 column where 8 are expected"},
        {"a quote never closed", kHeader + good + ",\"Mill House,1,A Street,,Northam,,NM1 2AB\n" + good + good, 1, 3,
         "the quote opened in column 2 is never closed"},
        {"a quote not closed within the longest line", kHeader + ",\"" + longText + "\",1,A Street,,Northam,,NM1 2AB\n", 0, 2,
         "the quote opened in column 2 is not closed within 16384 bytes"},
        {"a line beyond the longest", kHeader + "," + longText + ",1,A Street,,Northam,,NM1 2AB\n", 0, 2,
         "the line is longer than 16384 bytes"},
        {"text after a closing quote", kHeader + ",\"Mill\" House,1,A Street,,Northam,,NM1 2AB\n", 0, 2,
         "text after the closing quote in column 2"},
        {"a quote inside an unquoted field", kHeader + ",Mill \"House\",1,A Street,,Northam,,NM1 2AB\n", 0, 2,
         "a quote inside column 2, which does not start with one (write the field in quotes, the quote doubled)"},
        {"a ZIP code for a postcode", kHeader + good + ",,1,Main Street,,Springfield,,62704\n", 1, 3,
         "'62704' is no UK postcode"},
        {"a postcode without its inward code", kHeader + ",,1,A Street,,Northam,,NM1\n", 0, 2, "'NM1' is no UK postcode"},
        {"an empty postcode", kHeader + ",,1,A Street,,Northam,,  \n", 0, 2, "the postcode is empty"},
        {"bytes that are not UTF-8", kHeader + ",,1,Caf\xE9 Street,,Northam,,NM1 2AB\n", 0, 2,
         "the street is not valid UTF-8"},
        {"a line counted after a quoted line break", kHeader + ",\"Flat 1\r\nRiver Court\",,W St,,Northam,,NM1 2AB\r\n" +
                                                         ",,2,A Street,,Northam,,NOPE\r\n",
         1, 4, "'NOPE' is no UK postcode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadAll(c.text);
        EXPECT_EQ(result.rows.size(), c.rowsBefore);
        EXPECT_EQ(result.problemLine, c.line);
        // Every problem is prefixed with "line N: " for the line it names.
        EXPECT_EQ(result.problem, "line " + std::to_string(c.line) + ": " + c.problem);
    }
}

// The sample beside the documentation stays readable, quoted fields and Welsh letters included.
TEST(LocalDataCsv, TheDocumentedSampleReads) {
    // Binary mode keeps the file's bytes and line ends exactly as they are.
    std::ifstream in(std::string(KESTRO_SOURCE_DIR) + "/docs/local-data-sample.csv", std::ios::binary);
    ASSERT_TRUE(in);
    const ReadResult result = ReadAll(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(result.problem, "");
    ASSERT_EQ(result.rows.size(), 15u);
    // The ninth row has a doubled quote inside a quoted organisation.
    EXPECT_EQ(result.rows[8], Row("The \"Blue Heron\" Inn", "", "12", "Mill Lane", "Netherby", "Ashbridge", "Westmarsh",
                                  "AB9 2QT"));
}

// Enough lines of varied length that the reader's buffer ends inside fields, quotes, doubled quotes
// and CR LF pairs: every address comes back as written.
TEST(LocalDataCsv, WrittenAddressesReadBackAcrossTheReadersBuffer) {
    std::vector<LocalAddressRow> rows;
    std::string text;
    AppendLocalAddressCsvHeader(text);
    // Rows are added until the text passes 3 MiB. Every third has an organisation with a quote and
    // a comma, every fifth a building with a CR LF inside it, street lengths cycle through 17
    // sizes and odd rows leave the locality empty. So row lengths vary, and buffer ends fall at
    // many places inside fields.
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) {
        const std::string n = std::to_string(i);
        LocalAddressRow row = Row(i % 3 == 0 ? "Firm \"" + n + "\", Ltd" : "", i % 5 == 0 ? "Unit\r\n" + n : "", n,
                                  std::string(static_cast<size_t>(i % 17), 'a') + " Road", i % 2 ? "" : "Eastfield",
                                  "Northam", "Westshire", "NM" + std::to_string(i % 99 + 1) + " " + std::to_string(i % 10) + "AB");
        // The writer has to quote these fields and double their quotes for the reader to return
        // them unchanged.
        AppendLocalAddressCsvLine(row, text);
        rows.push_back(row);
    }
    const ReadResult result = ReadAll(text);
    EXPECT_EQ(result.problem, "");
    ASSERT_EQ(result.rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(result.rows[i], rows[i]) << "address " << i;
}

// The UK addresses of the database in postcode order, read straight from its tables.
std::vector<LocalAddressRow> DatabaseAddresses(const std::string& path) {
    // The helper returns a value, so it checks with EXPECT; ASSERT works only in functions
    // returning void.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Ordered by postcode, then by address id, which is the order the export is expected to write.
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT a.organisation, a.building, a.number, p.street, p.locality, p.town, p.county, "
                                 "p.postcode FROM addresses a JOIN postcodes p ON p.id = a.postcode_id "
                                 "ORDER BY p.postcode, a.id",
                                 -1, &s, nullptr),
              SQLITE_OK);
    std::vector<LocalAddressRow> rows;
    auto text = [&](int column) {
        // A NULL column gives a null pointer, which becomes an empty field.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return p ? std::string(p) : std::string();
    };
    while (sqlite3_step(s) == SQLITE_ROW)
        rows.push_back(Row(text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

TEST(LocalDataCsv, TheServersExportReadsBackAsItsAddresses) {
    TempFolder folder;
    const std::string db = folder.File("small.db"), csv = folder.File("addresses.csv");
    // --generate-only builds the database that the export then reads.
    const ToolRun generated = RunLookupServerCommand({"--db", db, "--generate-only"});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const ToolRun exported = RunLookupServerCommand({"--db", db, "--export-csv", csv});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");  // no progress line when nobody watches

    const std::vector<LocalAddressRow> expected = DatabaseAddresses(db);
    ASSERT_FALSE(expected.empty());
    // Stdout gives the number of addresses written and the CSV's path.
    EXPECT_EQ(exported.out, std::to_string(expected.size()) + " addresses written to " + csv + "\n");
    std::ifstream in(csv, std::ios::binary);
    const ReadResult result = ReadAll(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(result.rows, expected);
}

// A link planted where the export's temporary file was once written (the file's name and ".part")
// is never written through: the file it points to stays as it was, the export is whole, and a
// second export leaves nothing more behind than the first.
TEST(LocalDataCsv, AnExportNeverWritesThroughALinkBesideIt) {
    TempFolder folder;
    const std::string db = folder.File("small.db"), victim = folder.File("victim.txt");
    ASSERT_EQ(RunLookupServerCommand({"--db", db, "--generate-only"}).status, 0);
    const std::filesystem::path out = folder.File("out");
    std::filesystem::create_directory(out);
    const std::string csv = (out / "addresses.csv").string();
    std::ofstream(victim, std::ios::binary) << "not the server's to write";
    // The link is in place before either export runs.
    std::filesystem::create_symlink(victim, csv + ".part");
    const std::vector<LocalAddressRow> expected = DatabaseAddresses(db);

    // After each of two exports, the linked file is unchanged, the CSV is a regular file holding
    // every database row, and the folder holds exactly the CSV and the .part entry, so the second
    // export leaves nothing more.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("export " + std::to_string(round));
        const ToolRun exported = RunLookupServerCommand({"--db", db, "--export-csv", csv});
        ASSERT_EQ(exported.status, 0) << exported.err;
        std::ifstream victimIn(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victimIn), {}), "not the server's to write");
        EXPECT_FALSE(std::filesystem::is_symlink(csv));
        std::ifstream in(csv, std::ios::binary);
        EXPECT_EQ(ReadAll(std::string(std::istreambuf_iterator<char>(in), {})).rows, expected);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"addresses.csv", "addresses.csv.part"}));
    }
}

TEST(LocalDataCsv, AnExportThatCannotBeWrittenLeavesNoFile) {
    TempFolder folder;
    const std::string db = folder.File("small.db"), csv = folder.File("no-such-folder/addresses.csv");
    ASSERT_EQ(RunLookupServerCommand({"--db", db, "--generate-only"}).status, 0);
    // The CSV's folder does not exist, so no temporary file can be made beside it: status 1,
    // nothing on stdout, the system's error after the path, and no CSV left behind.
    const ToolRun run = RunLookupServerCommand({"--db", db, "--export-csv", csv});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lookup-server: cannot write a temporary file beside " + csv + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(csv));
}

}  // namespace
}  // namespace kestro
