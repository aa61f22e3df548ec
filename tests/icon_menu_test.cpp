// The notification-area icon's tooltip and menu as the core decides them: which hot keys the
// tooltip names, what the menu offers with which check marks, and the command each entry runs.
#include "shell/icon_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"

namespace kestro {
namespace {

// One key gives "Hot key:", several give "Hot keys:" joined by ", " with " or " before the last,
// and none gives the double-click hint. The program name always comes first.
TEST(IconTooltip, NamesTheProgramAndTheHotKeysThatWorkNow) {
    struct Case {
        const char* name;
        std::vector<HotKeyCombination> keys;
        std::string expected;
    };
    const HotKeyCombination winS{kHotKeyWin, kVkS};
    const HotKeyCombination ctrlF12{kHotKeyCtrl, kVkF12};
    // kVkF1 + 9 is F10, because the function keys are consecutive from F1.
    const std::vector<Case> cases = {
        {"both activation keys", {winS, ctrlF12}, "Kestro Postcode Lookup\nHot keys: Windows key+S or Ctrl+F12"},
        {"only the one the system gave", {ctrlF12}, "Kestro Postcode Lookup\nHot key: Ctrl+F12"},
        {"a user's own combination", {{kHotKeyCtrl | kHotKeyAlt, kVkF1 + 9}}, "Kestro Postcode Lookup\nHot key: Ctrl+Alt+F10"},
        {"three keys are listed in order",
         {winS, ctrlF12, {kHotKeyShift, kVkF1}},
         "Kestro Postcode Lookup\nHot keys: Windows key+S, Ctrl+F12 or Shift+F1"},
        {"none says how to look up without one", {}, "Kestro Postcode Lookup\nNo hot key: double-click here to look up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IconTooltip(c.keys), c.expected);
        EXPECT_LE(IconTooltip(c.keys).size(), 127u);  // the shell cuts a longer tooltip
    }
}

// Every entry with its path ("&Settings > Start at &sign-in"), depth first.
void Collect(const std::vector<IconMenuEntry>& entries, const std::string& prefix,
             std::vector<std::pair<std::string, const IconMenuEntry*>>& out) {
    // Each entry is recorded before its submenu, and the texts keep their & markers. A path such
    // as "&Settings > &Clipboard mode" is the parent's path, " > ", then the entry's text.
    for (const IconMenuEntry& e : entries) {
        const std::string path = prefix.empty() ? e.text : prefix + " > " + e.text;
        out.emplace_back(path, &e);
        Collect(e.submenu, path, out);
    }
}

// The returned pointers point into menu, so the vector passed in must outlive the result. In each
// test it is a local that lives to the end.
std::vector<std::pair<std::string, const IconMenuEntry*>> Entries(const std::vector<IconMenuEntry>& menu) {
    std::vector<std::pair<std::string, const IconMenuEntry*>> all;
    Collect(menu, "", all);
    return all;
}

TEST(IconMenu, EachEntryRunsItsCommand) {
    const std::vector<IconMenuEntry> menu = IconMenu({});
    struct Case {
        std::string path;
        ProgramCommand command;
    };
    const std::vector<Case> cases = {
        {"&Look up", ProgramCommand::LookUp},
        {"&Settings > Change &hot key...", ProgramCommand::ChangeHotKey},
        {"&Settings > &Clipboard mode", ProgramCommand::ToggleClipboardMode},
        {"&Settings > &Thoroughfare search", ProgramCommand::ToggleThoroughfare},
        {"&Settings > Start at &sign-in", ProgramCommand::ToggleStartAtSignIn},
        {"&Help > &Set up Postcode Lookup for an application", ProgramCommand::SetUpHelp},
        {"&Help > &Trouble Shooting", ProgramCommand::Troubleshooting},
        {"&Help > &About Kestro Postcode Lookup...", ProgramCommand::About},
        {"&Close", ProgramCommand::Close},
    };
    std::set<std::string> listed;
    for (const auto& [path, entry] : Entries(menu)) {
        // Entries with id 0 run no command, which matches IconMenuCommand(0) giving nothing, so
        // they are left out of the listing.
        if (entry->id != 0) listed.insert(path);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Erasing instead of just finding means a case missing from the menu fails, and so does a
        // case named twice.
        EXPECT_EQ(listed.erase(c.path), 1u) << "not in the menu";
        for (const auto& [path, entry] : Entries(menu)) {
            if (path == c.path) {
                EXPECT_EQ(IconMenuCommand(entry->id), c.command);
            }
        }
    }
    // gtest evaluates the streamed message only when the check fails. begin() is therefore
    // dereferenced only when the set still holds an element.
    EXPECT_TRUE(listed.empty()) << "an entry no case names: " << *listed.begin();
    EXPECT_TRUE(menu.front().isDefault) << "Look up is what a double click does";
}

TEST(IconMenu, CheckMarksFollowTheOptions) {
    struct Case {
        const char* name;
        // The flags are positional: clipboard mode, thoroughfare search, start at sign-in.
        IconMenuChecks checks;
        std::set<std::string> checked;
    };
    const std::vector<Case> cases = {
        {"nothing on", {}, {}},
        {"clipboard mode", {true, false, false}, {"&Settings > &Clipboard mode"}},
        {"thoroughfare search", {false, true, false}, {"&Settings > &Thoroughfare search"}},
        {"start at sign-in", {false, false, true}, {"&Settings > Start at &sign-in"}},
        {"all three",
         {true, true, true},
         {"&Settings > &Clipboard mode", "&Settings > &Thoroughfare search", "&Settings > Start at &sign-in"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<IconMenuEntry> menu = IconMenu(c.checks);
        std::set<std::string> checked;
        for (const auto& [path, entry] : Entries(menu)) {
            if (entry->checked) checked.insert(path);
        }
        EXPECT_EQ(checked, c.checked);
    }
}

TEST(IconMenu, AccessKeysAreUniqueWithinEachMenu) {
    // A generic lambda cannot name itself, so it recurses through the self argument. Each call
    // keeps its own key set, so keys only have to differ within one menu. For example, &Settings
    // and Start at &sign-in may both use s.
    const auto check = [](const std::vector<IconMenuEntry>& entries, const std::string& where, auto& self) -> void {
        std::set<char> keys;
        for (const IconMenuEntry& e : entries) {
            if (e.text.empty()) continue;  // a separator
            const auto amp = e.text.find('&');
            ASSERT_NE(amp, std::string::npos) << where << ": " << e.text << " has no access key";
            // The access key is the character after the first &, compared without case.
            const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(e.text[amp + 1])));
            EXPECT_TRUE(keys.insert(key).second) << where << ": " << e.text << " repeats &" << key;
            self(e.submenu, e.text, self);
        }
    };
    check(IconMenu({}), "the menu", check);
}

TEST(IconMenuCommand, NothingForALeftMenuOrAnUnknownEntry) {
    // 0 also comes back when the menu is left without a choice, and it is the id of the entries
    // the listing skipped.
    EXPECT_EQ(IconMenuCommand(0), std::nullopt);
    EXPECT_EQ(IconMenuCommand(-1), std::nullopt);
    EXPECT_EQ(IconMenuCommand(10000), std::nullopt);
    // A command the menu does not offer is not run through it either.
    EXPECT_EQ(IconMenuCommand(static_cast<int>(ProgramCommand::ToggleTestServer) + 1), std::nullopt);
}

}  // namespace
}  // namespace kestro
