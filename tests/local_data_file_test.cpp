/*
 * Tests the local address-data files end to end and piece by piece. WritePafFile builds a full or
 * thoroughfare file from PafAddress rows, and PafReader opens it through a mapped-file object:
 * PosixMappedFile reads from disk, while MemoryMappedFile serves byte strings held in memory. The
 * fixture writes both kinds of file from the sample rows before each test and deletes its
 * directory afterwards. The damage tests copy the written bytes, alter them and reopen them from
 * memory, checking Open's error text and that searches then find nothing. The remaining tests
 * cover the varint block cursor, the string pool, the row sort, postcode parsing and the checksum.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "localdata/paf_address_table.h"
#include "localdata/paf_reader.h"
#include "localdata/paf_writer.h"
#include "localdata/postcode_text.h"
#include "platform/fake/memory_mapped_file.h"
#include "platform/stdfs/posix_mapped_file.h"

namespace kestro::localdata {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every address gets the same locality, town and county, so each expected display line ends "Old
// Town, Aberton, <postcode>" unless a test clears one of them.
PafAddress Addr(std::string postcode, std::uint32_t number, std::string street, std::string building = "",
                std::string organisation = "") {
    PafAddress a;
    a.postcode = std::move(postcode);
    a.number = number;
    a.street = std::move(street);
    a.building = std::move(building);
    a.organisation = std::move(organisation);
    a.locality = "Old Town";
    a.town = "Aberton";
    a.county = "Shireshire";
    return a;
}

// Postcodes out of order and in several spellings; one postcode whose addresses change street and
// back; a postcode of a longer outward code that shares the first characters; one that is no postcode.
std::vector<PafAddress> SampleAddresses() {
    // With its locality cleared, this row displays as "5 Mill Lane, Aberton, AB1 1JL": an empty
    // part is left out of the line rather than shown as an empty field.
    PafAddress mill = Addr("AB1 1JL", 5, "Mill Lane");
    mill.locality = "";
    return {
        Addr("ab11jl", 1, "High Street"),
        Addr("AB1 1JL", 2, "High Street"),
        mill,
        Addr("AB1  1JL", 12, "High Street"),
        Addr("AB1 1JL", 0, "High Street", "Rose Cottage"),
        Addr("AB1 1JL", 3, "High Street", "", "Acme Ltd"),
        Addr("AB1 2XY", 7, "Station Road"),
        Addr("AB12 3CD", 9, "Long Row"),
        Addr("AB1 1AA", 4, "Church Walk"),
        Addr("not a postcode", 1, "Nowhere"),
    };
}

// These are the AB1 1JL lines in the order the rows were written. A number comes before the
// street, a building name with number 0 stands alone before the street, and an organisation comes
// before number and street.
const std::vector<std::string> kAb11jl = {
    "1 High Street, Old Town, Aberton, AB1 1JL",
    "2 High Street, Old Town, Aberton, AB1 1JL",
    "5 Mill Lane, Aberton, AB1 1JL",
    "12 High Street, Old Town, Aberton, AB1 1JL",
    "Rose Cottage, High Street, Old Town, Aberton, AB1 1JL",
    "Acme Ltd, 3 High Street, Old Town, Aberton, AB1 1JL",
};

// Turns rows into their display lines, so a mismatch reads as text in the failure output.
std::vector<std::string> Lines(const std::vector<PafAddress>& rows) {
    std::vector<std::string> lines;
    for (const auto& a : rows) lines.push_back(DisplayLine(a));
    return lines;
}

template <typename... Parts>
std::vector<std::string> Join(const Parts&... parts) {
    std::vector<std::string> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

class LocalDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a new directory whose name carries a random number, and TearDown removes
        // it together with any file the test rewrote.
        dir = fs::temp_directory_path() / ("kestro-localdata-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        full = (dir / "PAF_FULL.dat").string();
        thoroughfare = (dir / "PAF_THOURGHFARE.dat").string();
        // Of the ten sample rows, nine carry a postcode, spread over four postcodes: AB1 1AA, AB1
        // 1JL (six rows), AB1 2XY and AB12 3CD. The row "not a postcode" is counted as skipped.
        const PafWriteResult w = WritePafFile(full, PafKind::Full, SampleAddresses());
        ASSERT_TRUE(w.ok) << w.error;
        EXPECT_EQ(w.postcodes, 4u);
        EXPECT_EQ(w.addresses, 9u);
        EXPECT_EQ(w.skipped, 1u);
        const PafWriteResult t = WritePafFile(thoroughfare, PafKind::Thoroughfare, SampleAddresses());
        ASSERT_TRUE(t.ok) << t.error;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the whole file in binary mode; a missing file gives an empty string.
    std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    std::string full, thoroughfare;
};

TEST_F(LocalDataFile, SearchesListTheRowsTheServerWouldList) {
    PafReader reader(std::make_unique<PosixMappedFile>());
    ASSERT_TRUE(reader.Open(full, PafKind::Full)) << reader.Error();
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> ab11aa = {"4 Church Walk, Old Town, Aberton, AB1 1AA"};
    const std::vector<std::string> ab12xy = {"7 Station Road, Old Town, Aberton, AB1 2XY"};
    // A premise after the comma matches a house number whole, so 1 does not match 12, and matches
    // a building or organisation by its case-insensitive beginning. A premise that matches nothing
    // falls back to every row of the postcode. A sector or outward code lists postcodes in
    // postcode order, and "AB1" does not reach AB12.
    const std::vector<Case> cases = {
        {"a postcode lists its addresses in their written order", "AB1 1JL", kAb11jl},
        {"lower case without the blank", "ab11jl", kAb11jl},
        {"blanks around and inside", "  AB1   1JL ", kAb11jl},
        {"a house number matches whole", "AB1 1JL, 1", {kAb11jl[0]}},
        {"a longer house number", "AB1 1JL,12", {kAb11jl[3]}},
        {"a house name by its beginning, in any case", "ab1 1jl, rose", {kAb11jl[4]}},
        {"an organisation by its beginning", "AB1 1JL, acme", {kAb11jl[5]}},
        {"a premise that matches nothing lists the postcode", "AB1 1JL, 99", kAb11jl},
        {"a sector lists its postcodes in order", "ab1 1", Join(ab11aa, kAb11jl)},
        {"an outward code leaves the longer outward code out", "AB1", Join(ab11aa, kAb11jl, ab12xy)},
        {"the longer outward code", "ab12", {"9 Long Row, Old Town, Aberton, AB12 3CD"}},
        {"an unknown postcode", "ZZ9 9ZZ", {}},
        {"a sector without postcodes", "AB1 9", {}},
        {"words of an address are not looked up locally", "High Street", {}},
        {"a ZIP code", "90210", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(reader.Search(c.text)), c.expected) << c.name;

    // The second argument caps the number of rows. AB1 holds eight addresses, and the cap of 2
    // returns two.
    EXPECT_EQ(reader.FindOutward("AB1", 2).size(), 2u) << "the row limit";
    const auto rose = reader.FindPostcode("ab1 1jl");
    ASSERT_EQ(rose.size(), 6u);
    // Rose Cottage is row 4 in written order. LinesOf puts the building on line1, the street on
    // line2 and the locality on line3.
    const AddressLines lines = LinesOf(rose[4]);
    EXPECT_EQ(lines.line1, "Rose Cottage");
    EXPECT_EQ(lines.line2, "High Street");
    EXPECT_EQ(lines.line3, "Old Town");
    EXPECT_EQ(lines.county, "Shireshire");
}

TEST_F(LocalDataFile, ThoroughfareFileKeepsTheFirstThoroughfareOfEachPostcode) {
    PafReader reader(std::make_unique<PosixMappedFile>());
    ASSERT_TRUE(reader.Open(thoroughfare, PafKind::Thoroughfare)) << reader.Error();
    // The premise ", 12" does not change the answer. A thoroughfare lookup returns the one stored
    // place for the postcode, here High Street from the first AB1 1JL row.
    const auto found = reader.FindThoroughfare("ab11jl, 12");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->street, "High Street");
    EXPECT_EQ(found->locality, "Old Town");
    EXPECT_EQ(found->town, "Aberton");
    EXPECT_EQ(found->county, "Shireshire");
    EXPECT_EQ(found->postcode, "AB1 1JL");
    EXPECT_FALSE(reader.FindThoroughfare("ZZ9 9ZZ").has_value());
    // Only a full postcode is looked up here; an outward code gives nothing.
    EXPECT_FALSE(reader.FindThoroughfare("AB1").has_value());
    // A thoroughfare file reports no address rows.
    EXPECT_EQ(reader.AddressCount(), 0u);
}

TEST_F(LocalDataFile, RefusesDamagedFilesNamingTheFileAndTheFault) {
    const std::string good = Bytes(full);
    const std::string size = std::to_string(good.size());
    // Keeps only the first n bytes of the file.
    auto truncated = [&](std::size_t n) { return [n](std::string& b) { b.resize(n); }; };
    // Toggles bit 0x20 of one byte, moving the position to the last byte when it lies past the
    // end.
    auto flip = [](std::size_t at) { return [at](std::string& b) { b[at < b.size() ? at : b.size() - 1] ^= 0x20; }; };
    // Overwrites a 32-bit header field in place. The header is not covered by the checksum, so
    // each such change must be caught by its own check.
    auto put32 = [](std::size_t at, std::uint32_t v) { return [at, v](std::string& b) { PutU32(&b[at], v); }; };
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        PafKind kind;
        std::string message;
    };
    // Lengths below kHeaderSize (128 bytes, as the messages show) are reported against the header
    // itself. From 128 bytes on, the length is compared with the size the header records, so a
    // missing byte and an added byte give different messages. Version 1 and version 3 are refused
    // with different texts, and a full file opened as a thoroughfare file is refused by its kind.
    const std::vector<Case> cases = {
        {"an empty file", truncated(0), PafKind::Full, "is truncated: 0 bytes, shorter than its header"},
        {"inside the magic", truncated(5), PafKind::Full, "is truncated: 5 bytes, shorter than its header"},
        {"inside the header", truncated(100), PafKind::Full, "is truncated: 100 bytes, shorter than its header"},
        {"after the header", truncated(kHeaderSize), PafKind::Full, "is truncated: 128 bytes of " + size},
        {"the last byte gone", truncated(good.size() - 1), PafKind::Full,
         "is truncated: " + std::to_string(good.size() - 1) + " bytes of " + size},
        {"a byte added", [](std::string& b) { b += 'x'; }, PafKind::Full,
         "is damaged: " + std::to_string(good.size() + 1) + " bytes where its header says " + size},
        {"a flipped byte after the header", flip(kHeaderSize + 3), PafKind::Full, "is damaged: its checksum does not match"},
        {"the last byte flipped", flip(good.size() - 1), PafKind::Full,
         "is damaged: its checksum does not match"},
        {"another program's file", [](std::string& b) { b[0] = 'P'; }, PafKind::Full,
         "is not an address-data file (its first bytes are wrong)"},
        {"a newer format", put32(kAtVersion, 3), PafKind::Full,
         "has format version 3; this program reads version 2"},
        {"the first format", put32(kAtVersion, 1), PafKind::Full,
         "has format version 1, which this program no longer reads; rebuild it with kestro-tool build-data"},
        {"the thoroughfare file's kind expected", [](std::string&) {}, PafKind::Thoroughfare,
         "holds full addresses, not thoroughfares"},
        {"an unknown kind", put32(kAtKind, 9), PafKind::Full,
         "holds an unknown kind of data (9), not full addresses"},
        {"a section beyond the end", put32(kAtSections + 16 * kStringBytes, 0x7fffffff), PafKind::Full,
         "is damaged: its string bytes lie outside the file"},
        {"more addresses than their section holds", put32(kAtAddressCount, 1000), PafKind::Full,
         "is damaged: the size of its address blocks does not match their count"},
        {"an index that does not fit its count", put32(kAtEntryCount, 7), PafKind::Full,
         "is damaged: the size of its postcode index does not match their count"},
    };
    // Each case starts from a fresh in-memory file stored under the name "PAF_FULL.dat", which is
    // why every expected message begins with that name.
    for (const auto& c : cases) {
        auto file = std::make_unique<MemoryMappedFile>();
        std::string bytes = good;
        c.damage(bytes);
        file->files["PAF_FULL.dat"] = bytes;
        PafReader reader(std::move(file));
        EXPECT_FALSE(reader.Open("PAF_FULL.dat", c.kind)) << c.name;
        EXPECT_EQ(reader.Error(), "The address-data file PAF_FULL.dat " + c.message + ".") << c.name;
        // After a failed Open, a search returns nothing rather than reading the refused bytes.
        EXPECT_TRUE(reader.Search("AB1 1JL").empty()) << c.name;
    }

    PafReader missing(std::make_unique<PosixMappedFile>());
    EXPECT_FALSE(missing.Open((dir / "absent.dat").string(), PafKind::Full));
    // Only the start of the message is checked, because the reason in the brackets comes from the
    // system.
    EXPECT_THAT(missing.Error(), StartsWith("The address-data file " + (dir / "absent.dat").string() + " can't be read ("));
}

// A file whose checksum was made to fit damaged contents: entries, texts and strings that point beyond
// their blocks or sections give fewer rows or empty texts, never a read past the end.
TEST_F(LocalDataFile, EntriesPointingOutsideTheirSectionsReadNothing) {
    std::string bytes = Bytes(full);
    // The section table holds 16 bytes per section, found at kAtSections + 16 * section, and its
    // first 8 bytes give the section's offset in the file.
    const std::size_t index = ReadU64(&bytes[kAtSections + 16 * kPostcodeIndex]);
    const std::size_t blocks = ReadU64(&bytes[kAtSections + 16 * kAddressBlocks]);
    const std::size_t offsets = ReadU64(&bytes[kAtSections + 16 * kStringOffsets]);
    // The entries: AB1 1AA; AB1 1JL on High Street (1, 2), Mill Lane (5), High Street (12, Rose
    // Cottage, Acme Ltd); AB1 2XY; AB12 3CD.
    const auto entry = [&](std::size_t i) { return index + i * kPostcodeEntrySize; };
    PutU32(&bytes[entry(0) + kAtRecordCount], 0xFFFFFFF0u);  // AB1 1AA: more records than its block holds
    PutU32(&bytes[entry(1) + kAtBlockOffset], 0xFFFFFF00u);  // AB1 1JL's first run: a block past the end
    PutU32(&bytes[entry(5) + kAtBlockOffset], 0xFFFFFF00u);  // the last entry's block past the end
    // The third run's block: "High Street", "Old Town", town and county ids, then the record of 12
    // (3 bytes) and that of Rose Cottage, whose name's length now runs past the block.
    const std::size_t third = blocks + ReadU32(&bytes[entry(3) + kAtBlockOffset]);
    // The run's block starts with the street's length byte, 11, followed by its text. The byte at
    // +28 must be 12, the length of "Rose Cottage"; it becomes 127, which reaches past the block.
    ASSERT_EQ(bytes.substr(third + 1, 11), "High Street");
    ASSERT_EQ(bytes[third + 28], 12);
    bytes[third + 28] = 0x7F;
    PutU32(&bytes[offsets + 4 * 2], 0x7FFFFFFFu);  // string 1 (the town) ends far past the bytes
    // The checksum is recomputed over everything after the header and written back. Open then
    // accepts the file, and only the bounds checks made during each read stand between these
    // changes and a read past the end.
    Checksum sum;
    sum.Add(std::string_view(bytes).substr(kHeaderSize));
    PutU64(&bytes[kAtChecksum], sum.Value());
    auto file = std::make_unique<MemoryMappedFile>();
    file->files["f"] = bytes;
    PafReader reader(std::move(file));
    ASSERT_TRUE(reader.Open("f", PafKind::Full)) << reader.Error();
    // AB1 1AA's impossible record count yields no rows, and AB12 3CD's block lies past the end.
    EXPECT_TRUE(reader.FindPostcode("AB1 1AA").empty());
    EXPECT_TRUE(reader.FindPostcode("AB12 3CD").empty());
    // AB1 1JL loses its first run, rows 1 and 2, entirely. The third run stops after the record of
    // 12, so Rose Cottage and Acme Ltd are gone. Mill Lane, in the second run, is read whole.
    const auto rows = reader.FindPostcode("AB1 1JL");
    EXPECT_EQ(Lines(rows), (std::vector<std::string>{"5 Mill Lane, AB1 1JL", "12 High Street, Old Town, AB1 1JL"}));
    ASSERT_EQ(rows.size(), 2u);
    // The town's string now ends outside the string bytes and reads as empty, which is why
    // "Aberton" is missing from every line.
    EXPECT_EQ(rows[0].town, "");
    EXPECT_EQ(Lines(reader.FindPostcode("AB1 2XY")), std::vector<std::string>{"7 Station Road, Old Town, AB1 2XY"});
}

// Writing here replaces both fixture files. Each case uses a postcode of its own, so FindPostcode
// must return exactly that one address, equal in every field.
TEST_F(LocalDataFile, TextsAndNumbersOfAnySizeReadBackWhole) {
    struct Case {
        const char* name;
        PafAddress address;
    };
    const auto with = [](std::string postcode, std::function<void(PafAddress&)> change) {
        PafAddress a = Addr(std::move(postcode), 1, "High Street");
        change(a);
        return a;
    };
    const std::vector<Case> cases = {
        {"a number of two bytes", with("AA1 1AA", [](PafAddress& a) { a.number = 128; })},
        {"a number of three bytes", with("AA1 1AB", [](PafAddress& a) { a.number = 16384; })},
        {"the largest number", with("AA1 1AD", [](PafAddress& a) { a.number = 0xFFFFFFFFu; })},
        {"a building name of 200 bytes", with("AA1 1AE", [](PafAddress& a) { a.building = std::string(200, 'b'); })},
        {"an organisation of 20,000 bytes",
         with("AA1 1AF", [](PafAddress& a) { a.organisation = std::string(20000, 'o'); })},
        {"a long street and locality", with("AA1 1AG", [](PafAddress& a) {
             a.street = std::string(130, 's');
             a.locality = std::string(300, 'l');
         })},
        {"UTF-8 texts", with("AA1 1AH", [](PafAddress& a) {
             a.building = "T\xc5\xb7 Gwyn";
             a.town = "Caerdydd \xe2\x80\x94";
         })},
        {"every text empty", with("AA1 1AJ", [](PafAddress& a) {
             // Every text, the number included, is reset, and only the postcode is put back.
             a = PafAddress{};
             a.postcode = "AA1 1AJ";
         })},
    };
    std::vector<PafAddress> addresses;
    for (const auto& c : cases) addresses.push_back(c.address);
    ASSERT_TRUE(WritePafFile(full, PafKind::Full, addresses).ok);
    ASSERT_TRUE(WritePafFile(thoroughfare, PafKind::Thoroughfare, addresses).ok);
    PafReader reader(std::make_unique<PosixMappedFile>());
    ASSERT_TRUE(reader.Open(full, PafKind::Full)) << reader.Error();
    PafReader places(std::make_unique<PosixMappedFile>());
    ASSERT_TRUE(places.Open(thoroughfare, PafKind::Thoroughfare)) << places.Error();
    for (const auto& c : cases) {
        EXPECT_EQ(reader.FindPostcode(c.address.postcode), std::vector<PafAddress>{c.address}) << c.name;
        // The thoroughfare file keeps a place without its premises: organisation and building come
        // back empty and the number as 0, while street, locality, town, county and postcode are
        // kept.
        PafAddress place = c.address;
        place.organisation = place.building = "";
        place.number = 0;
        EXPECT_EQ(places.FindThoroughfare(c.address.postcode), std::optional<PafAddress>(place)) << c.name;
    }
}

TEST(LocalDataFormat, ABlockIsReadNoFurtherThanItsEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t number;
        std::string text;
        bool ok;
    };
    // A block holds varint numbers and length-prefixed texts. Five bytes of 0xFF, 0xFF, 0xFF,
    // 0xFF, 0x0F carry 4 * 7 + 4 = 32 one-bits. A last byte of 0x1F would need a 33rd bit and is
    // refused. A lone 0x80 promises a further byte that never comes. A length of 3 with 2 bytes
    // left gives an empty text and marks the block as failed.
    const std::vector<Case> cases = {
        {"one byte each", std::string("\x05\x02" "ab"), 5, "ab", true},
        {"a number of five bytes", std::string("\xff\xff\xff\xff\x0f\x00", 6), 0xFFFFFFFFu, "", true},
        {"a number of more than 32 bits", std::string("\xff\xff\xff\xff\x1f\x00", 6), 0, "", false},
        {"a number cut off", std::string("\x80", 1), 0, "", false},
        {"a text longer than the rest", std::string("\x01\x03" "ab"), 1, "", false},
        {"nothing at all", "", 0, "", false},
    };
    for (const auto& c : cases) {
        BlockCursor block(c.bytes.data(), c.bytes.data() + c.bytes.size());
        EXPECT_EQ(block.Number(), c.number) << c.name;
        EXPECT_EQ(block.Text(), c.text) << c.name;
        EXPECT_EQ(block.Ok(), c.ok) << c.name;
    }
    std::string written;
    // The values 127 and 128 sit on either side of the one-byte limit. Reading the written values
    // back, in order, must return each of them.
    for (std::uint32_t v : {0u, 127u, 128u, 300u, 0xFFFFFFFFu}) PutVarint(written, v);
    BlockCursor block(written.data(), written.data() + written.size());
    for (std::uint32_t v : {0u, 127u, 128u, 300u, 0xFFFFFFFFu}) EXPECT_EQ(block.Number(), v);
    EXPECT_TRUE(block.Ok());
    // One read beyond the last value fails the cursor.
    block.Number();
    EXPECT_FALSE(block.Ok()) << "past the end";
}

TEST_F(LocalDataFile, SearchTextsOfAnyLengthOrGarbageFindNothing) {
    PafReader reader(std::make_unique<PosixMappedFile>());
    ASSERT_TRUE(reader.Open(full, PafKind::Full)) << reader.Error();
    std::vector<std::string> texts = {std::string(100000, 'A'), "AB1 " + std::string(100000, '1'),
                                      std::string("AB1\0 1JL", 8), ",,,,", "AB1 1JL" + std::string(100000, ' ') + "X",
                                      "\xff\xfe\x80", "AB1 1JLL", "A1 1", "*", "%_'\""};
    // The fixed seed keeps the 2000 random texts the same on every run. Each text is 0 to 11 bytes
    // long, and each byte may take any value.
    std::mt19937 random(12345);
    for (int i = 0; i < 2000; ++i) {
        std::string t(random() % 12, ' ');
        for (char& c : t) c = static_cast<char>(random() % 256);
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        // The text before the first comma is what the reader takes as the postcode.
        if (!NormalisePostcode(t.substr(0, t.find(','))).empty()) continue;  // a random postcode of the file may list
        EXPECT_TRUE(reader.Search(t).empty()) << t.substr(0, 40);
        EXPECT_FALSE(reader.FindThoroughfare(t).has_value()) << t.substr(0, 40);
    }
}

TEST_F(LocalDataFile, WritingReplacesTheFileWhole) {
    // A file with a single new row replaces the sample file, so AB1 1JL is no longer found.
    const PafWriteResult w = WritePafFile(full, PafKind::Full, {Addr("CD2 2EF", 1, "New Road")});
    ASSERT_TRUE(w.ok) << w.error;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the two data files remain, so the writer leaves no file of its own behind.
    EXPECT_EQ(left, (std::vector<std::string>{"PAF_FULL.dat", "PAF_THOURGHFARE.dat"}));  // no temporary file
    PafReader reader(std::make_unique<PosixMappedFile>());
    ASSERT_TRUE(reader.Open(full, PafKind::Full)) << reader.Error();
    EXPECT_TRUE(reader.Search("AB1 1JL").empty());
    EXPECT_EQ(Lines(reader.Search("cd22ef")), std::vector<std::string>{"1 New Road, Old Town, Aberton, CD2 2EF"});

    const std::string nowhere = (dir / "no-such-folder" / "PAF_FULL.dat").string();
    // A missing folder makes the write fail, and the error names the path.
    const PafWriteResult failed = WritePafFile(nowhere, PafKind::Full, SampleAddresses());
    EXPECT_FALSE(failed.ok);
    EXPECT_THAT(failed.error, HasSubstr(nowhere));
}

TEST_F(LocalDataFile, EveryPostcodeOfALargeIndexIsFoundAndNoOther) {
    // Enough postcodes that a lookup goes through many blocks of the index, with postcodes missing
    // between those of the file and outward codes that share their first characters.
    std::vector<PafAddress> addresses;
    std::vector<std::string> missing;
    for (int district = 1; district <= 12; ++district) {
        for (int unit = 0; unit < 260; ++unit) {
            // The inward code is the digit unit % 10, then the letter 'A' + unit / 10 (A to Z),
            // then A or B. The first two parts identify the unit, so all 260 postcodes of a
            // district differ. For example, unit 4 gives "AB1 4AB".
            const std::string pc = "AB" + std::to_string(district) + " " + std::to_string(unit % 10) +
                                   static_cast<char>('A' + unit / 10) + (unit % 3 == 0 ? "A" : "B");
            // Units 3, 10, 17 and on to 255 are left out: 37 of the 260.
            if (unit % 7 == 3) {
                missing.push_back(pc);
                continue;
            }
            // The number unit + 1 lets each found row be checked against the unit it came from.
            addresses.push_back(Addr(pc, static_cast<std::uint32_t>(unit + 1), "Street " + std::to_string(district)));
        }
    }
    ASSERT_TRUE(WritePafFile(full, PafKind::Full, addresses).ok);
    PafReader reader(std::make_unique<PosixMappedFile>());
    ASSERT_TRUE(reader.Open(full, PafKind::Full)) << reader.Error();
    for (const PafAddress& a : addresses) {
        const auto found = reader.FindPostcode(a.postcode);
        ASSERT_EQ(found.size(), 1u) << a.postcode;
        ASSERT_EQ(found[0].number, a.number) << a.postcode;
    }
    for (const std::string& pc : missing) EXPECT_TRUE(reader.FindPostcode(pc).empty()) << pc;
    // 260 units of which 37 are missing; AB1's leave out those of AB10 to AB12.
    for (int district = 1; district <= 12; ++district)
        EXPECT_EQ(reader.FindOutward("AB" + std::to_string(district)).size(), 223u) << district;
    // Sector "AB1 0" covers units 0, 10, … 250, which is 26 units. Units 10, 80, 150 and 220 are
    // left out, which gives 22.
    EXPECT_EQ(reader.FindSector("AB1 0").size(), 22u);
    EXPECT_TRUE(reader.FindPostcode("AA1 1AA").empty()) << "before the first";
    EXPECT_TRUE(reader.FindPostcode("ZZ9 9ZZ").empty()) << "after the last";
}

TEST_F(LocalDataFile, AThoroughfareFileHoldsNoTextsOfThePremises) {
    // The thoroughfare file stores street texts but no building or organisation texts, while the
    // full file holds the organisation's name.
    const std::string bytes = Bytes(thoroughfare);
    EXPECT_NE(bytes.find("Station Road"), std::string::npos);
    for (const char* premises : {"Acme Ltd", "Rose Cottage"})
        EXPECT_EQ(bytes.find(premises), std::string::npos) << premises;
    EXPECT_NE(Bytes(full).find("Acme Ltd"), std::string::npos);
}

TEST(AddressTable, EachTextOnceThroughTheTablesGrowth) {
    StringPool pool;
    // The empty text takes id 0 before anything else is added.
    EXPECT_EQ(pool.Intern(""), 0u);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 5000; ++i) ids.push_back(pool.Intern("Street " + std::to_string(i)));
    for (int i = 0; i < 5000; ++i) {
        // Adding a text a second time returns the id it was first given, through all the table's
        // growth, and Text returns it unchanged. The count is the 5000 street names plus the empty
        // text.
        ASSERT_EQ(pool.Intern("Street " + std::to_string(i)), ids[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(pool.Text(ids[static_cast<std::size_t>(i)]), "Street " + std::to_string(i));
    }
    EXPECT_EQ(pool.Count(), 5001u);
}

TEST(AddressTable, RowsGoInPostcodeOrderKeepingTheOrderOfEachPostcode) {
    PafAddressTable table;
    for (const PafAddress& a : SampleAddresses()) table.Add(a);
    // The row without a postcode is not added and is counted as skipped. Rows stay in their
    // written order until SortByPostcode is called.
    EXPECT_EQ(table.Skipped(), 1u);
    EXPECT_FALSE(table.Sorted());
    table.SortByPostcode();
    std::vector<std::string> rows;
    for (const auto& r : table.Rows()) {
        // The key is a fixed-size character array, read up to its first NUL or its end.
        const std::string postcode(r.key, std::find(r.key, r.key + sizeof r.key, '\0'));
        rows.push_back(postcode + " " + std::to_string(r.number) + " " + std::string(table.Strings().Text(r.street)));
    }
    // The postcodes "AB1 2XY" and "AB12 3CD" compare in byte order, and a blank (0x20) comes
    // before '2' (0x32). Within AB1 1JL, the written order 1, 2, 5, 12, 0, 3 is kept.
    const std::vector<std::string> expected = {
        "AB1 1AA 4 Church Walk",  "AB1 1JL 1 High Street", "AB1 1JL 2 High Street", "AB1 1JL 5 Mill Lane",
        "AB1 1JL 12 High Street", "AB1 1JL 0 High Street", "AB1 1JL 3 High Street", "AB1 2XY 7 Station Road",
        "AB12 3CD 9 Long Row",
    };
    EXPECT_EQ(rows, expected);
}

TEST(PostcodeText, NormalisesEverySpellingOfAPostcode) {
    struct Case {
        const char* name;
        std::string text, expected;
    };
    // The cases show that letters are made upper case, blanks are dropped and one blank goes
    // before the last three characters. The outward code is two to four characters long and starts
    // with a letter, and the inward code is a digit and two letters.
    const std::vector<Case> cases = {
        {"lower case without the blank", "ab11jl", "AB1 1JL"},
        {"two blanks", "AB1  1JL", "AB1 1JL"},
        {"blanks around", " ab1 1jl\t", "AB1 1JL"},
        {"letter at the end of the outward code", "sw1a1aa", "SW1A 1AA"},
        {"shortest", "M11AE", "M1 1AE"},
        {"longest", "EC1A1BB", "EC1A 1BB"},
        {"an outward code alone", "AB1", ""},
        {"an inward code short of a letter", "AB1 1J", ""},
        {"a letter too many", "AB1 1JLX", ""},
        {"a digit first", "1AB 1JL", ""},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalisePostcode(c.text), c.expected) << c.name;
}

TEST(PostcodeText, ReadsWhatASearchTextAsksFor) {
    using K = PostcodeSearchKind;
    struct Case {
        const char* name;
        std::string text;
        K kind;
        std::string code, premise;
    };
    // A premise is trimmed and made upper case. Without a blank, "ab11" is read as an outward
    // code, so a sector needs its blank. A sector followed by a premise, or any third word, gives
    // None.
    const std::vector<Case> cases = {
        {"postcode", "ab1 1jl", K::Postcode, "AB1 1JL", ""},
        {"postcode and house name", " AB11JL ,  rose cottage ", K::Postcode, "AB1 1JL", "ROSE COTTAGE"},
        {"postcode and an empty premise", "AB1 1JL,", K::Postcode, "AB1 1JL", ""},
        {"sector with its blank", "ab1 1", K::Sector, "AB1 1", ""},
        {"sector with blanks around and inside", "\tAB1   1 ", K::Sector, "AB1 1", ""},
        {"sector of a four-character outward code", "EC1A 1", K::Sector, "EC1A 1", ""},
        {"the same characters without the blank: an outward code", "ab11", K::Outward, "AB11", ""},
        {"outward code", "AB1", K::Outward, "AB1", ""},
        {"sector followed by a comma", "AB1 1, 3", K::None, "", ""},
        {"two digits after the outward code", "AB1 12", K::None, "", ""},
        {"three words", "AB1 1 1", K::None, "", ""},
        {"words", "High Street", K::None, "", ""},
        {"ZIP code", "90210", K::None, "", ""},
    };
    for (const auto& c : cases) {
        const PostcodeSearch s = ReadPostcodeSearch(c.text);
        EXPECT_EQ(s.kind, c.kind) << c.name;
        EXPECT_EQ(s.code, c.code) << c.name;
        EXPECT_EQ(s.premise, c.premise) << c.name;
    }
}

TEST(LocalDataFormat, ChecksumGivesTheSameValueFedInPieces) {
    std::string bytes;
    for (int i = 0; i < 37; ++i) bytes += static_cast<char>(i * 7);
    Checksum whole;
    whole.Add(bytes);
    // The cut points include 0 and 37, where the first or last piece is empty. std::min keeps the
    // third start within the string, since substr throws when the start lies past the end.
    for (std::size_t cut : {0, 1, 3, 8, 9, 20, 36, 37}) {
        Checksum pieces;
        pieces.Add(std::string_view(bytes).substr(0, cut));
        pieces.Add(std::string_view(bytes).substr(cut, 2));
        pieces.Add(std::string_view(bytes).substr(std::min<std::size_t>(cut + 2, bytes.size())));
        EXPECT_EQ(pieces.Value(), whole.Value()) << "cut at " << cut;
    }
    Checksum other;
    // Leaving out the first byte must change the value.
    other.Add(bytes.substr(1));
    EXPECT_NE(other.Value(), whole.Value());
}

}  // namespace
}  // namespace kestro::localdata
