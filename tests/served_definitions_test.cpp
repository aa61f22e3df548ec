// The interface definitions lookup-server hands out (data/definitions.xml), loaded as the program
// loads a downloaded Definitions.xml: each application they describe must be recognised.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_case.h"
#include "interfacing/downloaded_definitions.h"
#include "interfacing/interface_defs.h"
#include "interfacing/playback.h"
#include "interfacing/playback_recorder.h"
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

// What the playback of a definition that types each field and then Enter does with SampleAddress.
std::vector<std::string> EachFieldThenEnter(const std::string& pause) {
    std::vector<std::string> actions;
    for (const char* field : {"Acme1", "Albert Gardens", "Welford", "Aberdeenshire", "AB1 1JL"}) {
        actions.insert(actions.end(), {std::string("keys ") + field, "keys {enter}", "pause " + pause});
    }
    return actions;
}

PlaybackAddress SampleAddress() {
    PlaybackAddress a;
    a.company = "Acme1";
    a.line1 = "Albert Gardens";
    a.town = "Welford";
    a.county = "Aberdeenshire";
    a.postcode = "AB1 1JL";
    return a;
}

// Each application is recognised by its window title, and its definition plays the address as that
// application wants it: the lines kestro-tool play --dry-run prints for the matched definition.
TEST_F(ServedDefinitions, EachApplicationTheyDescribeIsRecognisedAndGetsTheAddressItWants) {
    ASSERT_TRUE(defs.DefinitionsLoaded);
    struct Case {
        const char* title;
        const char* description;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"Untitled - Notepad", "Notepad", EachFieldThenEnter("20")},
        {"Document - WordPad", "WordPad", EachFieldThenEnter("20")},
        // A console gets one line for its prompt, fields separated by ", ", and no Enter: the user
        // reads the line and presses Enter.
        {"C:\\Windows\\system32\\cmd.exe",
         "Console window",
         {"console Acme1, Albert Gardens, Welford, Aberdeenshire, AB1 1JL", "pause 5"}},
        {"GoldMine - [John Smith]", "GoldMine", {}},
        {"ACT! by Sage - Contacts", "ACT!", {}},
        {"Maximizer CRM - Address Book", "Maximizer", {}},
        {"Microsoft Excel - Book1", "Anything", EachFieldThenEnter("30")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchTitle(c.title), c.description) << c.title;
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        PlayDefinition(defs.CurrentDefinition, 1, SampleAddress(), {}, desktop);
        EXPECT_EQ(recorder.Actions(), c.played) << c.title;
    }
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
