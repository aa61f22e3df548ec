/*
 * Tests how a stored definition is chosen for a window description. The first condition puts an
 * operator before a text that is compared as stored: "=" means the title starts with it, "+" means
 * the title contains it, and ">" means the running applications list contains it. Further
 * comma-separated keyword conditions are compared without regard to case against the title, the
 * child title, the child and first-window texts, and the applications list. Matches puts one
 * definition on a fresh object for each case. The other tests share `defs` to check which slot
 * wins, that empty slots are skipped, the GoldMine keyword, and the fallback to
 * kDefaultDefinition.
 */
#include <gtest/gtest.h>

#include "interfacing/interface_defs.h"
#include "fixtures/fake_services.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"

namespace kestro {
namespace {

// FakeServices supplies the `services` handed to each InterfaceDefClass and the `state` whose
// install path the constructor sets.
class DefinitionMatching : public ::testing::Test, protected FakeServices {
protected:
    DefinitionMatching() { state.InstallPath = "C:\\Kestro"; }

    // A new InterfaceDefClass on every call, so no case sees an earlier case's definition. Slot 30
    // holds the window definition under test with the definition string "Target,,30".
    // FirstWindowText is set after saving and before matching, because FC_TEXT also searches that
    // text.
    bool Matches(const std::string& windowDef) {
        InterfaceDefClass d(services);
        d.SaveDefinitions(30, "Target", windowDef, "Target,,30");
        d.FirstWindowText = firstWindowText;
        return d.GetDefintionWhichMatches(title, childTitle, childText, apps);
    }

    // Shared by the tests that save several slots and read the fields the chosen definition leaves
    // behind.
    InterfaceDefClass defs{services};

    // The window description, upper-cased as the activation leaves it.
    std::string title = "UNTITLED - NOTEPAD";
    // CW_ conditions test this child title: CW_ST=contact matches it and CW_ST=details does not.
    std::string childTitle = "CONTACT DETAILS";
    // FC_TEXT=address is found here, inside the window description's mark.
    std::string childText = "    <WIN_ADDRESS>\r\n";
    std::string firstWindowText = "    <WIN_POSTCODE>  \r\n";
    // Labels and titles run together. ">OUTLOOK" and WN_MC=outlook both find OUTLOOK in it, and
    // ">EXCEL" finds nothing.
    std::string apps = ":App 1:UNTITLED - NOTEPAD:App 2:OUTLOOK";
};

TEST_F(DefinitionMatching, ConditionsAreComparedAsSpecifiedForEachKind) {
    struct Case {
        const char* windowDef;
        bool matches;
    };
    // The three-character minimum counts the operator: "+N" has two characters and fails, while
    // "+NO" has three and matches the "NO" of NOTEPAD.
    const Case cases[] = {
        // The first condition: operator and a text compared exactly as stored.
        {"=UNTITLED", true},
        {"=NOTEPAD", false},  // the title does not begin with it
        {"+NOTEPAD", true},
        {"+notepad", false},  // only a text stored in upper case can match
        {"+N", false},        // shorter than three characters
        {"+NO", true},
        {">OUTLOOK", true},
        {">EXCEL", false},
        {"?NOTEPAD", false},  // unknown operator
        {"", false},
        // Further conditions: keyword and text without regard to case.
        {"+NOTEPAD,FC_MC=untitled", true},
        {"+NOTEPAD,fc_mc=UNTITLED", true},
        {"+NOTEPAD,FC_MC=WORD", false},
        {"+NOTEPAD,FC_ST=Untitled", true},
        {"+NOTEPAD,FC_ST=Notepad", false},
        {"+NOTEPAD,FC_NOT_MC=untitled", false},
        {"+NOTEPAD,FC_NOT_MC=word", true},
        {"+NOTEPAD,CW_MC=details", true},
        {"+NOTEPAD,CW_MC=invoice", false},
        {"+NOTEPAD,CW_ST=contact", true},
        {"+NOTEPAD,CW_ST=details", false},
        {"+NOTEPAD,FC_TEXT=address", true},   // in the child text
        {"+NOTEPAD,FC_TEXT=postcode", true},  // in the first-window text
        {"+NOTEPAD,FC_TEXT=invoice", false},
        {"+NOTEPAD,WN_MC=outlook", true},
        {"+NOTEPAD,WN_MC=excel", false},
        {"+NOTEPAD,XX_UNKNOWN=whatever", true},  // an unknown keyword does not prevent a match
        {"+NOTEPAD,FC_MC=untitled,CW_MC=contact,WN_MC=outlook,FC_TEXT=address", true},  // any number
        {"+NOTEPAD,FC_MC=untitled,CW_MC=invoice,WN_MC=outlook", false},  // one failing is enough
    };
    // Streaming the window definition names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(Matches(c.windowDef), c.matches) << c.windowDef;
}

TEST_F(DefinitionMatching, NonAsciiTextsCompareWithoutRegardToCase) {
    // The É is written as its UTF-8 bytes, so the lower-case é in the condition below differs in
    // more than ASCII case.
    title = "CAF\xC3\x89 ORDERS";  // CAFÉ ORDERS
    EXPECT_TRUE(Matches("+ORDERS,FC_MC=caf\xC3\xA9"));
}

// Both slots match the title and the lower slot, 2, is taken. The definition string's comma fields
// give AppDescription "Mine" and SecondButtonDescription "Second". The description passed to
// SaveDefinitions becomes AppDescriptionVariant, and the slot number serves as both the ID and the
// slot.
TEST_F(DefinitionMatching, UserDefinitionWinsOverADownloadedOne) {
    defs.SaveDefinitions(25, "Downloaded Notepad", "+NOTEPAD", "Downloaded,,30");
    defs.SaveDefinitions(2, "My Notepad", "+NOTEPAD", "Mine,Second,1");
    ASSERT_TRUE(defs.ProcessWindowInformation(title, childTitle, childText, apps));
    EXPECT_EQ(defs.CurrentDefinition, "Mine,Second,1");
    EXPECT_EQ(defs.AppDescriptionVariant, "My Notepad");
    EXPECT_EQ(defs.AppDescription, "Mine");
    EXPECT_EQ(defs.SecondButtonDescription, "Second");
    EXPECT_EQ(defs.CurrentDefID, 2);
    EXPECT_EQ(defs.CurrentSlot, 2);
    EXPECT_EQ(defs.CurrentMode, "COMMAND");
}

// Slot 0 matches the title but holds no definition string, so the search passes on to slot 40.
TEST_F(DefinitionMatching, SlotsWithoutDefinitionStringAreSkipped) {
    defs.SaveDefinitions(0, "Empty", "+NOTEPAD", "");
    defs.SaveDefinitions(40, "Real", "+NOTEPAD", "Real,,30");
    ASSERT_TRUE(defs.GetDefintionWhichMatches(title, childTitle, childText, apps));
    EXPECT_EQ(defs.AppDescriptionVariant, "Real");
    EXPECT_EQ(defs.CurrentDefID, 40);
}

// The GOLDMINE_DDE keyword is kept whole as the definition. It is not split into button texts, and
// the application is described as "Goldmine".
TEST_F(DefinitionMatching, GoldmineKeywordIsDescribedAsGoldmine) {
    defs.SaveDefinitions(50, "GoldMine 6", "+NOTEPAD", "GOLDMINE_DDE");
    ASSERT_TRUE(defs.GetDefintionWhichMatches(title, childTitle, childText, apps));
    EXPECT_EQ(defs.CurrentDefinition, "GOLDMINE_DDE");
    EXPECT_EQ(defs.AppDescription, "Goldmine");
    EXPECT_EQ(defs.SecondButtonDescription, "");
}

// The failed GetDefintionWhichMatches leaves the earlier choice in place. Only
// ProcessWindowInformation falls back, to the default, whose descriptions both read "Anything".
TEST_F(DefinitionMatching, WithoutMatchTheDefaultDefinitionIsTaken) {
    defs.SaveDefinitions(2, "My Notepad", "+NOTEPAD", "Mine,Second,1");
    ASSERT_TRUE(defs.ProcessWindowInformation(title, childTitle, childText, apps));

    // A search that finds nothing changes nothing ...
    EXPECT_FALSE(defs.GetDefintionWhichMatches("MICROSOFT WORD", "", "", ""));
    EXPECT_EQ(defs.CurrentDefinition, "Mine,Second,1");
    // ... the activation's entry then takes the default definition.
    EXPECT_FALSE(defs.ProcessWindowInformation("MICROSOFT WORD", "", "", ""));
    EXPECT_EQ(defs.CurrentDefinition, kDefaultDefinition);
    EXPECT_EQ(defs.AppDescription, "Anything");
    EXPECT_EQ(defs.AppDescriptionVariant, "Anything");
    EXPECT_EQ(defs.SecondButtonDescription, "");
    EXPECT_EQ(defs.CurrentMode, "COMMAND");
}

}  // namespace
}  // namespace kestro
