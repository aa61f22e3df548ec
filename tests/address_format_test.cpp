/*
 * Tests the address formatting helpers. GetXlines picks the first n non-empty '|'-separated
 * fields, each followed by <BR>. SwitchCase upper-cases the record fields selected by the CAP
 * options. ComposeClipboardText fills the bracketed placeholders of a clipboard template.
 * ShowCopyWindow reads that template from ClipboardTemplate.txt between its markers. Each test is
 * table-driven and prints the case name on failure.
 */
#include <gtest/gtest.h>

#include "fixtures/fake_services.h"

#include <optional>
#include <string>

#include "common/program_state.h"
#include "common/services.h"
#include "delivery/address_case.h"
#include "delivery/address_lines.h"
#include "delivery/copy_window.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"

namespace kestro {
namespace {

TEST(GetXlines, TakesTheFirstNonEmptyFieldsAndLooksPastEmptyOnes) {
    const struct {
        const char* name;
        const char* fields;
        int n;
        const char* expected;
    } cases[] = {
        {"two of three filled", "a|b|c", 2, "a<BR>b<BR>"},
        {"three of three", "a|b|c", 3, "a<BR>b<BR>c<BR>"},
        {"one", "|b|c", 1, "b<BR>"},
        {"empty fields skipped", "a||c", 2, "a<BR>c<BR>"},
        {"the fourth field stands in for an empty one", "Acme||Line 2|Line 3", 3, "Acme<BR>Line 2<BR>Line 3<BR>"},
        {"a line after three empty fields is not dropped", "|||Line 3", 2, "Line 3<BR>"},
        {"a fourth filled field stays out once n are found", "Acme|Line 1|Line 2|Line 3", 3,
         "Acme<BR>Line 1<BR>Line 2<BR>"},
        {"all empty", "|||", 3, ""},
        {"one field without separator", "solo", 2, "solo<BR>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetXlines(c.fields, c.n), c.expected) << c.name;
    }
}

TEST(SwitchCase, UpperCasesTheBoxesOfEachOptionOnly) {
    FakeServices fake;
    ProgramIdentityClass options(fake.services);
    options.CAP0 = "0";
    options.CAP1 = "1";
    options.CAP3 = "1";
    AddressRecord a{"Acme ltd", "1 high st", "the east side", "north", "marshby", "cambs", "zz99 4iu", "uk", "", {}};
    SwitchCase(options, a);
    EXPECT_EQ(a.organisation, "Acme ltd");
    EXPECT_EQ(a.line1, "1 HIGH ST");
    EXPECT_EQ(a.line2, "THE EAST SIDE");
    EXPECT_EQ(a.line3, "NORTH");
    EXPECT_EQ(a.town, "marshby");
    EXPECT_EQ(a.county, "CAMBS");
    EXPECT_EQ(a.postcode, "zz99 4iu");
    EXPECT_EQ(a.country, "uk");
}

AddressRecord Sample() {
    return AddressRecord{"Acme Ltd", "1 High St", "", "Northgate", "Marshby", "Cambs", "ZZ99 4IU", "United Kingdom",
                         "", {}};
}

TEST(ClipboardTemplate, FillsEveryPlaceholder) {
    AddressRecord full{"Acme", "L1", "L2", "L3", "Town", "County", "PC", "Country", "", {}};
    AddressRecord noLine1{"Acme", "", "L2", "", "Town", "", "PC", "", "", {}};
    // Placeholder names match in any case, and literal text is upper-cased. <BR> becomes CRLF
    // whether it appears in the template or in a value. Each non-empty NL line ends with CRLF, and
    // values are not expanded again.
    const struct {
        const char* name;
        AddressRecord address;
        const char* clipTemplate;
        const char* expected;
    } cases[] = {
        {"every plain field", Sample(),
         "[Company]/[Line1]/[Line2]/[Line3]/[Town]/[County]/[Postcode]/[Country]",
         "Acme Ltd/1 High St//Northgate/Marshby/Cambs/ZZ99 4IU/United Kingdom"},
        {"every upper field", Sample(),
         "[UpperCompany]/[UpperLine1]/[UpperLine2]/[UpperLine3]/[UpperTown]/[UpperCounty]/[UpperPostcode]/"
         "[UpperCountry]",
         "ACME LTD/1 HIGH ST//NORTHGATE/MARSHBY/CAMBS/ZZ99 4IU/UNITED KINGDOM"},
        {"literal text comes out upper-cased, values unchanged", Sample(), "deliver to [Town]", "DELIVER TO Marshby"},
        {"two lines with company, lower-case placeholder", noLine1, "[nl2lineswithcompany][Postcode]",
         "Acme\r\nL2\r\nPC"},
        {"three lines with company drop line 3", full, "[NL3LinesWithCompany]", "Acme\r\nL1\r\nL2\r\n"},
        {"upper two lines with company", full, "[UpperNL2LinesWithCompany]", "ACME\r\nL1\r\n"},
        {"upper three lines with company", noLine1, "[UPPERNL3LINESWITHCOMPANY]", "ACME\r\nL2\r\n"},
        {"two lines", full, "[NL2Lines]", "L1\r\nL2\r\n"},
        {"three lines", full, "[NL3Lines]", "L1\r\nL2\r\nL3\r\n"},
        {"upper two lines", Sample(), "[UpperNL2Lines]", "1 HIGH ST\r\nNORTHGATE\r\n"},
        {"upper three lines", Sample(), "[UpperNL3Lines]", "1 HIGH ST\r\nNORTHGATE\r\n"},
        {"squashed lines all empty", AddressRecord{}, "[NL2Lines]x", "X"},
        {"<BR> in the template and in a value", AddressRecord{"A<BR>B", "", "", "", "", "", "", "", "", {}},
         "[Company]<br>end", "A\r\nB\r\nEND"},
        {"a value holding placeholders is copied as it stands",
         AddressRecord{"[Line1]", "[LINE2][UPPERTOWN]", "[NL2LINES]", "", "[COMPANY]", "", "", "", "", {}},
         "[Company]/[Line1]/[Town]/[NL2Lines]", "[Line1]/[LINE2][UPPERTOWN]/[COMPANY]/[LINE2][UPPERTOWN]\r\n[NL2LINES]\r\n"},
        {"default template keeps the empty line", Sample(), nullptr,
         "Acme Ltd\r\n1 High St\r\n\r\nNorthgate\r\nMarshby\r\nCambs\r\nZZ99 4IU"},
    };
    for (const auto& c : cases) {
        // A null template in the table stands for DefaultClipboardTemplate.
        const std::string clipTemplate = c.clipTemplate ? c.clipTemplate : DefaultClipboardTemplate();
        EXPECT_EQ(ComposeClipboardText(clipTemplate, c.address), c.expected) << c.name;
    }
}

TEST(ClipboardTemplate, IsReadFromTheFileBetweenItsMarkers) {
    ProgramState state;
    FakeFileSystem files;
    const std::string path = "C:\\Kestro\\ClipboardTemplate.txt";
    const struct {
        const char* name;
        std::optional<std::string> file;
        const char* expected;
    } cases[] = {
        {"missing file", std::nullopt, "Acme Ltd\r\n1 High St\r\n\r\nNorthgate\r\nMarshby\r\nCambs\r\nZZ99 4IU"},
        {"empty file", std::string(), "Acme Ltd\r\n1 High St\r\n\r\nNorthgate\r\nMarshby\r\nCambs\r\nZZ99 4IU"},
        {"markers", std::string("ignored<clipformat>[Postcode] [Town]\r\n[Country]</clipformat>ignored"),
         "ZZ99 4IU Marshby\r\nUnited Kingdom"},
        {"no markers", std::string("[Town]"), ""},
    };
    for (const auto& c : cases) {
        // The file is removed first so a previous case's file cannot carry over.
        files.Remove(path);
        if (c.file) files.Put(path, *c.file);
        const CopyWindowState window = ShowCopyWindow(files, "C:\\Kestro", Sample());
        EXPECT_EQ(window.Caption, "Address data to copy to clipboard") << c.name;
        EXPECT_EQ(window.Text, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kestro
