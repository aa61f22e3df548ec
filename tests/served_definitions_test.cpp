// The interface definitions lookup-server hands out (data/definitions.xml), loaded as the program
// loads a downloaded Definitions.xml: each application they describe must be recognised.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/text_case.h"
#include "interfacing/downloaded_definitions.h"
#include "interfacing/interface_defs.h"
#include "fixtures/fake_services.h"

namespace kestro {
namespace {

std::string ReadServedDefinitionsFile() {
    std::ifstream in(std::string(KESTRO_SOURCE_DIR) + "/data/definitions.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ServedDefinitions : public ::testing::Test, protected FakeServices {
protected:
    ServedDefinitions() {
        state.InstallPath = "C:\\Kestro";
        files.Put("C:\\Kestro\\Definitions.xml", ReadServedDefinitionsFile());
        defs.Init();
    }

    // The definition chosen for a window with this title, the title upper-cased as the window
    // description leaves it.
    std::string MatchTitle(const std::string& title) {
        defs.ProcessWindowInformation(UpperCaseText(title), "", "", ":App 1:" + UpperCaseText(title));
        return defs.AppDescriptionVariant;
    }

    InterfaceDefClass defs{services};
};

TEST_F(ServedDefinitions, EachApplicationTheyDescribeIsRecognisedByItsWindowTitle) {
    ASSERT_TRUE(defs.DefinitionsLoaded);
    struct Case {
        const char* title;
        const char* description;
    };
    const Case cases[] = {
        {"Untitled - Notepad", "Notepad"},
        {"Document - WordPad", "WordPad"},
        {"C:\\Windows\\system32\\cmd.exe", "Console window"},
        {"GoldMine - [John Smith]", "GoldMine"},
        {"ACT! by Sage - Contacts", "ACT!"},
        {"Maximizer CRM - Address Book", "Maximizer"},
        {"Microsoft Excel - Book1", "Anything"},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchTitle(c.title), c.description) << c.title;
}

TEST_F(ServedDefinitions, PassTheCheckOfDownloadedDefinitions) {
    EXPECT_EQ(DownloadedDefinitionsProblems(ReadServedDefinitionsFile()), std::vector<std::string>{});
}

TEST_F(ServedDefinitions, EveryFirstConditionIsStoredInUpperCase) {
    // The first condition is compared as stored with the upper-case window description, so a
    // condition with a lower-case letter could never hold.
    int described = 0;
    for (int slot = kUserSlots; slot < kDefinitionSlots; ++slot) {
        const std::string windowDef = defs.GetWindowDef(slot);
        if (defs.GetDef(slot).empty()) continue;
        ++described;
        const std::string first = windowDef.substr(0, windowDef.find(','));
        EXPECT_EQ(first, UpperCaseText(first)) << "slot " << slot << ": " << defs.GetDecription(slot);
    }
    EXPECT_GT(described, 0);
}

}  // namespace
}  // namespace kestro
