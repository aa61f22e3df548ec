/*
 * Tests how ReadReplyRows turns a lookup reply into rows. Each exactly spelled record element
 * gives an id and a trimmed line, stored both in the row list and in a fixed id table indexed by
 * row. A line holding a bar gives a thoroughfare result, kept untrimmed; when the first record has
 * one, no rows are listed. Reading stops at an empty record or at a cut-off end. Rows beyond the
 * table's 2501 slots set an overflow flag and an error, and the rows already read are kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lookup/reply_rows.h"

namespace kestro {
namespace {

// Builds one record in the server's layout; the id and line are inserted without escaping.
std::string Record(const std::string& id, const std::string& line) {
    return "<record><id>" + id + "</id><Line>" + line + "</Line></record>";
}

std::string ManyRecords(int n) {
    std::string data;
    for (int i = 0; i < n; ++i) data += Record("R" + std::to_string(i), "Line " + std::to_string(i));
    return data;
}

// Spaces around a line are trimmed, and the CRLF between records is skipped.
TEST(ReplyRows, ListsTrimmedRowsAndKeepsTheirIds) {
    const ReplyRows r = ReadReplyRows(Record("101", "  1 High St, Marshby  ") + "\r\n" +
                                      Record("102", "2 High St, Marshby"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows.id(0), "101");
    EXPECT_EQ(r.rows.Line(0), "1 High St, Marshby");
    EXPECT_EQ(r.rows.Line(1), "2 High St, Marshby");
    EXPECT_EQ(r.ids.At(0), "101");
    EXPECT_EQ(r.ids.At(1), "102");
    // Slots past the last row read back as empty strings.
    EXPECT_EQ(r.ids.At(2), "");
    EXPECT_EQ(r.count, 2u);
    EXPECT_FALSE(r.thoroughfare);
    EXPECT_FALSE(r.tooManyRows);
}

TEST(ReplyRows, ReplyWithoutRecordsListsNothing) {
    // Empty data, a reply with other elements only, and a plural records element all yield
    // nothing, so "<records>" is not taken as a record start.
    for (const std::string data : {"", "<Confirm>Yes</Confirm>", "<records></records>"}) {
        const ReplyRows r = ReadReplyRows(data);
        EXPECT_TRUE(r.rows.empty()) << data;
        EXPECT_EQ(r.count, 0u) << data;
        EXPECT_FALSE(r.thoroughfare) << data;
        EXPECT_FALSE(r.tooManyRows) << data;
    }
}

TEST(ReplyRows, LineWithBarIsASingleThoroughfareResult) {
    // The bar in the first record's line makes it the only result. The second record is not
    // counted, and the line keeps its leading space.
    const ReplyRows r = ReadReplyRows(Record("77", " High St|Marshby|Cambs|ZZ99 4IU") + Record("78", "x"));
    EXPECT_TRUE(r.rows.empty());
    ASSERT_TRUE(r.thoroughfare);
    EXPECT_EQ(r.thoroughfare->id, "77");
    EXPECT_EQ(r.thoroughfare->Line, " High St|Marshby|Cambs|ZZ99 4IU");
    EXPECT_EQ(r.ids.At(0), "77");
    EXPECT_EQ(r.count, 1u);
}

// The server writes each record as "<record><id>..</id><Line>..</Line></record>"; any other layout
// must be read by the same rules.
TEST(ReplyRows, EveryLayoutIsReadByTheSameRules) {
    using Rows = std::vector<std::pair<std::string, std::string>>;  // id and line of each listed row
    // Each case gives its data and the expected id and line of every row, in order.
    struct Case { const char* name; std::string data; Rows rows; };
    const Case cases[] = {
        {"line breaks between records", "\r\n" + Record("1", "a") + "\r\n  " + Record("2", "b") + "\r\n",
         {{"1", "a"}, {"2", "b"}}},
        {"text between records", "x" + Record("1", "a") + "<sep/>" + Record("2", "b"),
         {{"1", "a"}, {"2", "b"}}},
        {"line breaks inside a record", "<record>\r\n<id>1</id>\r\n<Line>a</Line>\r\n</record>",
         {{"1", "a"}}},
        {"other element before id", "<record><n>9</n><id>1</id><Line>a</Line></record>", {{"1", "a"}}},
        {"markup inside the line", Record("1", "a <b>c</b>") + Record("2", "d"),
         {{"1", "a <b>c</b>"}, {"2", "d"}}},
        {"record without id", "<record><Line>a</Line></record>", {{"", "a"}}},
        {"record without line", "<record><id>1</id></record>" + Record("2", "b"),
         {{"1", ""}, {"2", "b"}}},
        {"line end tag missing", "<record><id>1</id><Line>a</record>" + Record("2", "b"),
         {{"1", "a"}, {"2", "b"}}},
        {"empty id and line", Record("", "") + Record("2", "b"), {{"", ""}, {"2", "b"}}},
        {"record start tag in another case", "<Record><id>1</id><Line>a</Line></Record>" + Record("2", "b"),
         {{"2", "b"}}},
    };
    for (const auto& c : cases) {
        const ReplyRows r = ReadReplyRows(c.data);
        ASSERT_EQ(r.rows.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            // Each row is checked in both the row list and the id table, so the two must stay in
            // step.
            EXPECT_EQ(r.rows.id(i), c.rows[i].first) << c.name << " row " << i;
            EXPECT_EQ(r.rows.Line(i), c.rows[i].second) << c.name << " row " << i;
            EXPECT_EQ(r.ids.At(i), c.rows[i].first) << c.name << " row " << i;
        }
    }
}

// Lines are scanned many bytes at a time: a "|" or the end of the line may fall anywhere in a block.
TEST(ReplyRows, BarAnywhereInALongLineMakesAThoroughfareResult) {
    // A 45-byte line gets a bar inserted at every offset from 0 to 45, so the bar lands at each
    // position within a scanned block and at both ends.
    const std::string plain = "123456789012345678901234567890123456789012345";
    for (std::size_t at = 0; at <= plain.size(); ++at) {
        std::string line = plain;
        line.insert(at, "|");
        const ReplyRows bar = ReadReplyRows(Record("9", line));
        ASSERT_TRUE(bar.thoroughfare) << "bar at " << at;
        EXPECT_EQ(bar.thoroughfare->Line, line) << "bar at " << at;
        EXPECT_TRUE(bar.rows.empty()) << "bar at " << at;

        // A plain line of each length from 0 to 45 is followed by a cut-off record whose line is a
        // bar alone, so the plain line's end must be found wherever it falls.
        const ReplyRows noBar = ReadReplyRows(Record("9", plain.substr(0, at)) + "<record><id>8</id><Line>|");
        ASSERT_EQ(noBar.rows.size(), 1u) << "line length " << at;
        EXPECT_EQ(noBar.rows.Line(0), plain.substr(0, at)) << "line length " << at;
        // The later bar still sets the thoroughfare result, while the row read before it stays
        // listed.
        EXPECT_TRUE(noBar.thoroughfare) << "line length " << at;
    }
}

TEST(ReplyRows, EmptyRecordEndsTheRows) {
    // Records after the empty one are not read, so only the first row is listed.
    const ReplyRows r = ReadReplyRows(Record("1", "a") + "<record></record>" + Record("3", "c"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows.Line(0), "a");
}

TEST(ReplyRows, CutOffReplyReadsItsLastRowOnce) {
    // The cut-off record becomes the last row, listed once, and does not count as overflow.
    const ReplyRows r = ReadReplyRows(Record("1", "a") + "<record><id>2</id><Line>b");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows.id(1), "2");
    EXPECT_EQ(r.rows.Line(1), "b");
    EXPECT_FALSE(r.tooManyRows);
}

TEST(ReplyRows, TableHoldsExactly2501Rows) {
    // 2501 records fill the table exactly: index 2500 is stored and no overflow is flagged.
    const ReplyRows full = ReadReplyRows(ManyRecords(2501));
    EXPECT_EQ(full.rows.size(), 2501u);
    EXPECT_FALSE(full.tooManyRows);
    EXPECT_EQ(full.ids.At(2500), "R2500");
}

TEST(ReplyRows, The2502ndRowIsAnErrorThatKeepsTheRowsRead) {
    // With 2600 records the 2502nd sets the flag and an error. The 2501 rows before it stay, and
    // slot 2501 stays empty.
    const ReplyRows r = ReadReplyRows(ManyRecords(2600));
    EXPECT_TRUE(r.tooManyRows);
    EXPECT_FALSE(r.error.empty());
    ASSERT_EQ(r.rows.size(), 2501u);
    EXPECT_EQ(r.rows.Line(2500), "Line 2500");
    EXPECT_EQ(r.ids.At(2500), "R2500");
    EXPECT_EQ(r.ids.At(2501), "");
    EXPECT_EQ(r.count, 2501u);
}

TEST(RecordIdTable, RefusesIndexesBeyondItsSlots) {
    RecordIdTable table;
    // Set returns false rather than storing past index 2500, and Clear empties the stored slot.
    EXPECT_TRUE(table.Set(2500, "last"));
    EXPECT_FALSE(table.Set(2501, "beyond"));
    EXPECT_EQ(table.At(2500), "last");
    EXPECT_EQ(table.At(2501), "");
    table.Clear();
    EXPECT_EQ(table.At(2500), "");
}

}  // namespace
}  // namespace kestro
