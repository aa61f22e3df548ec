// The local address-data component over real data files in a folder: the searches and the rows they
// list, the record of a listed row, the thoroughfare, and the folders it can't search.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/lookup_server_process.h"
#include "localdata/local_component.h"
#include "localdata/paf_writer.h"
#include "platform/stdfs/posix_mapped_file.h"

namespace kestro::localdata {
namespace {

// Locality, town and county are fixed, so the display lines differ only in organisation, number,
// street and postcode.
PafAddress Address(const std::string& postcode, std::uint32_t number, const std::string& street,
                   const std::string& organisation = "") {
    PafAddress a;
    a.postcode = postcode;
    a.number = number;
    a.street = street;
    a.organisation = organisation;
    a.locality = "Old Town";
    a.town = "Aberton";
    a.county = "Shireshire";
    return a;
}

// Two addresses share AB1 1JL, so that postcode lists two rows. The third stands alone at AB1 2XY.
const std::vector<PafAddress> kAddresses = {Address("AB1 1JL", 1, "High Street"),
                                            Address("AB1 1JL", 3, "High Street", "Acme Ltd"),
                                            Address("AB1 2XY", 7, "Station Road")};

// Files are opened through PosixMappedFile, and existence is checked on the real filesystem.
LocalAddressComponent Component() {
    return LocalAddressComponent([] { return std::make_unique<PosixMappedFile>(); },
                                 [](const std::string& path) { return std::filesystem::exists(path); });
}

// Every row the last search left, one display line each.
std::vector<std::string> Rows(LocalAddressComponent& c) {
    std::vector<std::string> rows;
    // Each call returns the next row of the last search, and an empty string ends the list, so the
    // loop drains it.
    for (std::string line = c.GetFullAddressLineForSelection(); !line.empty(); line = c.GetFullAddressLineForSelection())
        rows.push_back(line);
    return rows;
}

class LocalComponent : public ::testing::Test {
protected:
    void Write(const char* name, PafKind kind) {
        ASSERT_TRUE(WritePafFile(folder.File(name), kind, kAddresses).ok);
    }
    testing::TempFolder folder;
};

TEST_F(LocalComponent, ListsTheRowsOfASearchThenGivesTheRecordOfAListedRowAndTheThoroughfare) {
    Write(kFullDataFile, PafKind::Full);
    Write(kThoroughfareDataFile, PafKind::Thoroughfare);
    LocalAddressComponent c = Component();
    // folder.File("") names the folder itself. The data path has to be set before DataReady is
    // asked.
    c.LMSetDataPath(folder.File(""));
    ASSERT_TRUE(c.DataReady()) << c.DataProblem();
    // The credits text counts every address in the data, here all 3.
    EXPECT_EQ(c.General_credits_display_text, "(3 addresses)");

    // The postcode matches without regard to case or the missing space.
    ASSERT_TRUE(c.GetFullAddressToList("ab11jl"));
    EXPECT_EQ(Rows(c), (std::vector<std::string>{"1 High Street, Old Town, Aberton, AB1 1JL",
                                                  "Acme Ltd, 3 High Street, Old Town, Aberton, AB1 1JL"}));
    // The index counts from 0 in list order, so 1 is the Acme Ltd row. Index 2 is past the two
    // rows and fails, setting an error message and clearing the address fields.
    ASSERT_TRUE(c.GetFullAddressRecord(1));
    EXPECT_EQ(c.Address_Organisation, "Acme Ltd");
    EXPECT_EQ(c.Address_Line1, "3 High Street");
    EXPECT_EQ(c.Address_Line2, "Old Town");
    EXPECT_EQ(c.Address_Town, "Aberton");
    EXPECT_EQ(c.Address_County, "Shireshire");
    EXPECT_EQ(c.Address_Postcode, "AB1 1JL");
    EXPECT_EQ(c.Address_Country, "United Kingdom");
    EXPECT_FALSE(c.GetFullAddressRecord(2));
    EXPECT_NE(c.General_errormessage, "");
    EXPECT_EQ(c.Address_Line1, "");

    // A number after the comma narrows the list to that house.
    ASSERT_TRUE(c.GetFullAddressToList("AB1 1JL, 3"));
    EXPECT_EQ(Rows(c), (std::vector<std::string>{"Acme Ltd, 3 High Street, Old Town, Aberton, AB1 1JL"}));
    ASSERT_TRUE(c.GetFullAddressToList("ZZ1 1ZZ"));  // the search ran and found nothing
    EXPECT_EQ(c.GetFullAddressLineForSelection(), "");

    // The thoroughfare record's first line is the street alone, without the house number.
    ASSERT_TRUE(c.GetThoroughfareAddressRecord("ab1 2xy, 7"));
    EXPECT_EQ(c.Address_Line1, "Station Road");
    EXPECT_EQ(c.Address_Postcode, "AB1 2XY");
    EXPECT_FALSE(c.GetThoroughfareAddressRecord("ZZ1 1ZZ"));
    EXPECT_EQ(c.General_errormessage, "");  // unknown: nothing to report but "Nothing found"
}

TEST_F(LocalComponent, AFolderWithoutAFileOrWithADamagedOneIsNamedAndNotSearched) {
    struct Case {
        const char* name;
        bool full, thoroughfare, damageFull;
        bool ready;
        bool fullSearchRuns;
    };
    const Case cases[] = {
        {"only the thoroughfare file", false, true, false, true, false},
        {"only the full file", true, false, false, true, true},
        {"neither", false, false, false, false, false},
        {"a full file cut short", true, true, true, false, false},
    };
    // All cases share the fixture's folder, so both files are removed first and each case writes
    // only its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.File(kFullDataFile));
        std::filesystem::remove(folder.File(kThoroughfareDataFile));
        if (c.full) Write(kFullDataFile, PafKind::Full);
        if (c.thoroughfare) Write(kThoroughfareDataFile, PafKind::Thoroughfare);
        // Cutting the full file to 100 bytes makes the component not ready, even though both files
        // are present.
        if (c.damageFull) std::filesystem::resize_file(folder.File(kFullDataFile), 100);
        LocalAddressComponent component = Component();
        component.LMSetDataPath(folder.File(""));
        EXPECT_EQ(component.DataReady(), c.ready) << component.DataProblem();
        if (!c.ready) {
            EXPECT_NE(component.DataProblem().find("PAF_"), std::string::npos) << component.DataProblem();
        }
        // With the thoroughfare file alone the component is ready, but a full-address search still
        // fails and sets an error message.
        EXPECT_EQ(component.GetFullAddressToList("AB1 1JL"), c.fullSearchRuns);
        if (!c.fullSearchRuns) {
            EXPECT_NE(component.General_errormessage, "");
        }
    }
}

}  // namespace
}  // namespace kestro::localdata
