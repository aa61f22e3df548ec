// The resident program as one object, over the fakes and a real lookup server on loopback: a whole
// session as a user has it, and the menu commands whose state the window draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "advsearch/adv_search.h"
#include "common/settings.h"
#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "fixtures/resident_rig.h"
#include "lookup/window_timer_ids.h"
#include "server/scramble.h"
#include "shell/about_text.h"
#include "shell/sign_in_start.h"
#include "shell/thoroughfare_option.h"
#include "platform/virtual_keys.h"

namespace kestro {
namespace {

using testing::LookupServerProcess;
using testing::ResidentRig;
using testing::TempFolder;

const std::string kDir = "C:\\Kestro";

std::string ServedDefinitions() {
    std::ifstream in(std::string(KESTRO_SOURCE_DIR) + "/data/definitions.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An installation as ./dev prepares one (for the user: PATH in the user's key): the folder, the
// account, the served definitions, the first-run tip shown, this version recorded, and the server
// to talk to.
void Install(ResidentRig& rig, std::int32_t coid, const std::string& password, const std::string& server) {
    rig.registry.WriteString(RegRoot::CurrentUser, kQuorvelKey, "PATH", kDir, false);
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "InstVer", "2", false);
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "LiveServer", server, false);
    rig.registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, "SecureLiveServer", server, false);
    SaveSetting(rig.registry, "Installed", "Ver", "3.1.0");
    rig.files.Put(kDir + "\\License.xml", "<data><COID>" + std::to_string(coid) + "</COID><CO_Password>" +
                                              EncodeString(password).text +
                                              "</CO_Password><CO_COUNTRY>UK</CO_COUNTRY><CO_Domain_ID>1</CO_Domain_ID></data>");
    rig.files.Put(kDir + "\\Definitions.xml", ServedDefinitions());
    rig.files.Put(kDir + "\\ShownSplash.flg", "Initial tip shown");
}

class ResidentSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        server_ = new LookupServerProcess(folder_->File("lookup.db"));
    }
    static void TearDownTestSuite() {
        delete server_;
        delete folder_;
    }

    ResidentSession() {
        const testing::DemoAccount demo = testing::ReadDemoAccount(folder_->File("lookup.db"));
        Install(rig, demo.coid, demo.password, server_->Base());
        notepad = rig.desktop.AddTopLevel({"Untitled - Notepad", kStyleCaption, 0, kNoWindow, true, {40, 30, 840, 630}});
        field = rig.desktop.AddChild(notepad, {"", 0, 0, kNoWindow, true, {48, 60, 830, 620}});
        rig.desktop.SetForeground(notepad);
        rig.keyboard.focused = field;
    }

    std::string Postcode() const {
        std::istringstream out(testing::RunLookupServer({"--db", folder_->File("lookup.db"), "--list-postcodes", "1"}));
        std::string postcode;
        std::getline(out, postcode);
        return postcode;
    }

    // Ctrl+F12 pressed over the application in front, and the focus grab that follows.
    void PressCtrlF12() {
        const auto id = rig.hotKeys.Press({kHotKeyCtrl, kVkF12});
        ASSERT_TRUE(id.has_value());
        rig.program.HotKey(*id);
        rig.RunTimers(kFocusGrabMs);
    }

    static TempFolder* folder_;
    static LookupServerProcess* server_;
    ResidentRig rig;
    WindowId notepad = kNoWindow;
    WindowId field = kNoWindow;
};

TempFolder* ResidentSession::folder_ = nullptr;
LookupServerProcess* ResidentSession::server_ = nullptr;

TEST_F(ResidentSession, AUserLooksUpAnAddressTypesItIntoNotepadAndClosesTheProgram) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    EXPECT_EQ(rig.commandLink.started, "KestroLookup|Command");
    EXPECT_TRUE(rig.timers.Running(kMailSlotPollTimer));

    PressCtrlF12();
    ASSERT_TRUE(rig.window.IsShowing());
    EXPECT_NE(rig.lookup.Caption.find("Notepad"), std::string::npos) << rig.lookup.Caption;
    EXPECT_EQ(rig.lookup.Focus, FocusTarget::SearchBox);

    rig.lookup.txtFind = Postcode();
    rig.program.Find();
    ASSERT_FALSE(rig.lookup.lstItems.empty()) << rig.lookup.Label9;
    EXPECT_EQ(rig.lookup.Focus, FocusTarget::ResultsList);

    // The second paste button with no row chosen asks for one first.
    rig.lookup.SelectedRow = -1;
    rig.program.ChooseRow(2);
    EXPECT_EQ(rig.ui.messages.back().text, "Please select address first!");
    EXPECT_TRUE(rig.window.IsShowing());

    rig.lookup.SelectedRow = 0;
    rig.program.ChooseRow(1);
    EXPECT_FALSE(rig.window.IsShowing());
    const AddressRecord& chosen = rig.lookup.AddressBoxes;
    ASSERT_FALSE(chosen.line1.empty());
    const std::string typed = rig.desktop.Text(field);
    for (const std::string* value : {&chosen.line1, &chosen.town, &chosen.postcode}) {
        EXPECT_NE(typed.find(*value + "\n"), std::string::npos) << *value << " not in:\n" << typed;
    }

    // The next activation starts afresh, with the caret in the search box before the grab comes.
    rig.program.HotKey(*rig.hotKeys.Press({kHotKeyCtrl, kVkF12}));
    EXPECT_TRUE(rig.lookup.lstItems.empty());
    EXPECT_EQ(rig.lookup.Focus, FocusTarget::SearchBox);

    rig.ui.answer = false;
    rig.program.Command(ProgramCommand::Close);
    EXPECT_EQ(rig.ui.questions.back(), "Are you sure you want to close?");
    EXPECT_FALSE(rig.window.IsShowing());
    EXPECT_TRUE(rig.dialogs.shown.empty());

    rig.ui.answer = true;
    rig.program.Command(ProgramCommand::Close);
    ASSERT_EQ(rig.dialogs.shown, std::vector<std::string>{"destroy lookup window"});
    EXPECT_TRUE(rig.program.WindowDestroyed());
    EXPECT_EQ(rig.ui.messages.back().text, "Close");
    EXPECT_FALSE(rig.mailSlot.IsOpen());
    EXPECT_EQ(rig.commandLink.started, "");
}

TEST_F(ResidentSession, TheDefinitionsEditorOpensOnlyBehindItsPromptAndFollowsANewActivation) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    PressCtrlF12();

    // Refused or abandoned: the lookup window comes back over the application.
    rig.program.Command(ProgramCommand::DefinitionsEditor);
    EXPECT_EQ(rig.dialogs.shown, std::vector<std::string>{"editor access prompt"});
    rig.RunTimers(kFocusGrabMs);
    EXPECT_TRUE(rig.window.IsShowing());

    // Granted: the editor opens on notepad's window information; a hot key while it is open saves
    // the pending change and shows the new activation's window.
    rig.dialogs.shown.clear();
    rig.dialogs.editorAccess = true;
    std::string infoAtOpen;
    rig.dialogs.whileEditorOpen = [&](DefinitionsEditor& editor) {
        infoAtOpen = editor.State().info.ForegroundTitle;
        editor.Form().first = {"A:Application title contains", "notepad"};
        PressCtrlF12();
    };
    rig.program.Command(ProgramCommand::DefinitionsEditor);
    EXPECT_EQ(rig.dialogs.shown, (std::vector<std::string>{"editor access prompt", "definitions editor"}));
    EXPECT_NE(infoAtOpen.find("NOTEPAD"), std::string::npos) << infoAtOpen;
    EXPECT_EQ(rig.program.session().definitions.GetWindowDef(0), "+NOTEPAD");
}

TEST_F(ResidentSession, TheSettingsMenuKeepsItsCheckMarksInTheWindowState) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    rig.program.Command(ProgramCommand::ToggleTestServer);
    EXPECT_TRUE(rig.lookup.TestServerChecked);
    rig.program.Command(ProgramCommand::ToggleThoroughfare);
    EXPECT_TRUE(rig.lookup.ThoroughfareChecked);
    EXPECT_TRUE(rig.lookup.TestServerChecked);  // the other mark stays
    EXPECT_EQ(ReadRegValue(rig.registry, RegRoot::LocalMachine, kQuorvelKey, "Throughfare", ""), "True");
    EXPECT_TRUE(rig.lookup.MakerMenuVisible);
    EXPECT_EQ(rig.lookup.Label9.rfind("Test server: ", 0), 0u) << rig.lookup.Label9;
    rig.program.Command(ProgramCommand::ToggleTestServer);
    EXPECT_FALSE(rig.lookup.TestServerChecked);
    // Back on the live server: the maker's entry goes and the status line says so.
    EXPECT_FALSE(rig.lookup.MakerMenuVisible);
    EXPECT_EQ(rig.lookup.Label9.rfind("Live server: ", 0), 0u) << rig.lookup.Label9;
}

// The notification-area icon: there once the program is resident, naming the hot keys the system
// gave it; its menu's options flip and show their marks, and Close asks as the window's Close does.
TEST_F(ResidentSession, TheIconNamesTheWorkingHotKeysAndItsMenuChangesTheOptions) {
    rig.hotKeys.TakenElsewhere({kHotKeyWin, kVkS});  // Windows' own search holds it
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    ASSERT_TRUE(rig.icon.shown);
    EXPECT_EQ(rig.icon.tooltip, "Kestro Postcode Lookup\nHot key: Ctrl+F12");
    // A fresh installation starts at sign-in.
    EXPECT_EQ(ReadRegValue(rig.registry, RegRoot::CurrentUser, kRunKey, kRunValueName, ""),
              "\"C:\\Kestro\\KestroLookup30100.exe\" NOSPLASH");

    struct Case {
        const char* name;
        std::vector<std::string> entry;
        std::function<bool()> isOn;
    };
    const std::vector<Case> cases = {
        {"start at sign-in", {"&Settings", "Start at &sign-in"}, [this] { return StartsAtSignIn(rig.registry); }},
        {"thoroughfare search",
         {"&Settings", "&Thoroughfare search"},
         [this] {
             EXPECT_EQ(rig.lookup.ThoroughfareChecked, ReadThoroughfareOption(rig.registry));
             return rig.lookup.ThoroughfareChecked;
         }},
        {"clipboard mode",
         {"&Settings", "&Clipboard mode"},
         [this] {
             return rig.files.Get(kDir + "\\ProgramIdentity.xml").find("<UseClipboard>1</UseClipboard>") !=
                    std::string::npos;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool first = c.isOn();
        for (bool before : {first, !first}) {
            rig.icon.choice = c.entry;
            rig.program.ShowIconMenu();
            const IconMenuEntry* shown = rig.icon.Find(c.entry);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->checked, before);
            EXPECT_EQ(c.isOn(), !before);
        }
    }

    // Clipboard mode turned on from the icon holds for the next lookup.
    rig.icon.choice = {"&Settings", "&Clipboard mode"};
    rig.program.ShowIconMenu();
    PressCtrlF12();
    EXPECT_EQ(rig.lookup.PasteButtonCaption, "Copy to Clipboard (Left Dbl Click)");

    rig.icon.choice = {"&Settings", "Change &hot key..."};
    rig.program.ShowIconMenu();
    EXPECT_EQ(rig.dialogs.shown, std::vector<std::string>{"hot key"});

    rig.icon.choice = {};  // the menu left without a choice
    rig.program.ShowIconMenu();
    EXPECT_EQ(rig.dialogs.shown.size(), 1u);

    rig.icon.choice = {"&Close"};
    rig.ui.answer = true;
    rig.program.ShowIconMenu();
    EXPECT_EQ(rig.ui.questions.back(), "Are you sure you want to close?");
    ASSERT_EQ(rig.dialogs.shown.back(), "destroy lookup window");
    EXPECT_TRUE(rig.program.WindowDestroyed());
    EXPECT_FALSE(rig.icon.shown);
}

// A lookup from the icon comes up over the window the user works in, not over the task bar or the
// menu that took the foreground with the click.
TEST_F(ResidentSession, TheIconLooksUpOverTheWindowTheUserWorksIn) {
    const WindowId taskBar = rig.desktop.AddTopLevel({"", kStyleCaption, kExStyleToolWindow, kNoWindow, true, {}});
    const WindowId mail = rig.desktop.AddTopLevel({"Inbox - Mail", kStyleCaption, 0, kNoWindow, true, {0, 0, 400, 300}});
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);

    // A double click on the icon: the task bar came to the front with the click, notepad is the
    // topmost window below it.
    rig.desktop.SetForeground(taskBar);
    rig.program.IconActivated();
    ASSERT_TRUE(rig.window.IsShowing());
    EXPECT_EQ(rig.state.WindowInfo.TargetWindow, notepad);
    EXPECT_NE(rig.lookup.Caption.find("Notepad"), std::string::npos) << rig.lookup.Caption;
    // Again while it shows: it only comes to the front; what was typed stays.
    rig.lookup.txtFind = "AB1";
    rig.program.IconActivated();
    EXPECT_EQ(rig.lookup.txtFind, "AB1");
    rig.program.CloseBox();

    // The menu's Look up while the user worked in the mail program: the menu took the foreground.
    rig.desktop.SetForeground(mail);
    rig.icon.whileMenuOpen = [&] { rig.desktop.SetForeground(taskBar); };
    rig.icon.choice = {"&Look up"};
    rig.program.ShowIconMenu();
    ASSERT_TRUE(rig.window.IsShowing());
    EXPECT_EQ(rig.state.WindowInfo.TargetWindow, mail);
}

TEST_F(ResidentSession, TheAboutBoxNamesVersionAccountServerAndDataMode) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    const std::string text = AboutText(rig.program.session());
    for (const std::string& part : {std::string("version 3.1.0"),
                                    "Account number: " + std::to_string(rig.program.session().identity.COID),
                                    "Lookup server: " + server_->Base(), std::string("Addresses from: the lookup server"),
                                    std::string("GCC Runtime Library Exception")}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " not in:\n" << text;
    }
}

TEST_F(ResidentSession, HelpAndAccountEntriesOpenTheirPagesAndBoxes) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    const struct {
        const char* name;
        std::function<void()> choose;
        std::string shown;  // the start of the question, message or box
    } cases[] = {
        {"a page asks before leaving for the web site",
         [&] { rig.program.OpenPage("FAQ"); },
         "This option will take you to our web site and display a page on 'Frequently Asked Questions'"},
        {"upgrade", [&] { rig.program.Command(ProgramCommand::Upgrade); },
         "This option will take you to our web site and display a page on 'Check for upgrades'"},
        {"uninstall", [&] { rig.program.Command(ProgramCommand::Uninstall); },
         "To un-install, select 'Help >> Uninstall this program' and delete the folder C:\\Kestro"},
        {"change password", [&] { rig.program.Command(ProgramCommand::ChangePassword); }, "change password"},
        {"the charging option is shown",
         [&] {
             rig.dialogs.changeChargingOnline = false;
             rig.program.Command(ProgramCommand::ChargingOption);
         },
         "charging option: How account " + std::to_string(rig.program.session().identity.COID) +
             " pays for its lookups:\r\n\r\nYou buy lookup credits on-line by card"},
        {"and is changed on the account's page",
         [&] {
             rig.dialogs.changeChargingOnline = true;
             rig.program.Command(ProgramCommand::ChargingOption);
         },
         "This option will take you to our web site and display a page on 'Manage my account on-line'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.ui.questions.clear();
        rig.ui.messages.clear();
        rig.dialogs.shown.clear();
        c.choose();
        std::string shown = !rig.ui.questions.empty() ? rig.ui.questions.back()
                            : !rig.ui.messages.empty() ? rig.ui.messages.back().text
                            : !rig.dialogs.shown.empty() ? rig.dialogs.shown.back() : "";
        EXPECT_EQ(shown.rfind(c.shown, 0), 0u) << shown;
    }
}

TEST_F(ResidentSession, ACommandThroughTheDdeLinkCallsTheWindowUpOnlyAfterTheOpenBoxIsClosed) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    rig.commandLink.Execute("/play:|ZZ99|My CRM|");
    rig.program.LinkOpened();
    EXPECT_EQ(rig.ui.messages.back().text, "Open");
    EXPECT_TRUE(rig.window.IsShowing());
    EXPECT_NE(rig.lookup.Caption.find("My CRM"), std::string::npos) << rig.lookup.Caption;
    EXPECT_TRUE(rig.commandLink.waiting.empty());
}

// Clipboard mode keeps one copy window: while it is up, another lookup (the hot key, a row chosen
// again, a companion program's command by mail slot or DDE) brings it forward or waits for it.
TEST_F(ResidentSession, WhileTheCopyWindowIsUpALookupBringsItForwardAndCommandsWaitForIt) {
    rig.files.Put(kDir + "\\ProgramIdentity.xml", "<data><UseClipboard>1</UseClipboard></data>");
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    PressCtrlF12();
    rig.lookup.txtFind = "ZZ99";
    rig.program.Find();
    ASSERT_FALSE(rig.lookup.lstItems.empty());
    rig.dialogs.whileCopyWindowOpen = [this] {
        rig.program.HotKey(*rig.hotKeys.Press({kHotKeyCtrl, kVkF12}));
        rig.program.ChooseRow(1);
        rig.mailSlot.waiting.push_back("/play:|ZZ99|Mail CRM|");
        rig.commandLink.Execute("/play:|ZZ99|Dde CRM|");
        rig.program.LinkExecuted();
        rig.RunTimers(2 * kMailSlotPollMs);
    };
    rig.lookup.SelectedRow = 0;
    rig.program.ChooseRow(1);
    EXPECT_EQ(rig.dialogs.shown,
              (std::vector<std::string>{"copy window", "copy window to front", "copy window to front"}));
    EXPECT_EQ(rig.mailSlot.waiting.size(), 1u);
    EXPECT_EQ(rig.commandLink.waiting.size(), 1u);
    EXPECT_EQ(rig.clipboard.GetText().value_or(""), rig.dialogs.copyText);

    // Closed: the poll takes the waiting commands.
    rig.dialogs.whileCopyWindowOpen = nullptr;
    rig.RunTimers(kMailSlotPollMs);
    EXPECT_TRUE(rig.mailSlot.waiting.empty());
    EXPECT_TRUE(rig.commandLink.waiting.empty());
    EXPECT_TRUE(rig.window.IsShowing());
}

// Options and definitions a user edits while the program runs take effect at the next activation.
TEST_F(ResidentSession, FilesChangedSinceStartUpAreReadAgainAtTheNextActivation) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    PressCtrlF12();
    EXPECT_EQ(rig.lookup.PasteButtonCaption, "Paste to Notepad (Left Dbl Click)");
    rig.program.CloseBox();

    const WindowId ledger =
        rig.desktop.AddTopLevel({"Accounts - LEDGERPRO", kStyleCaption, 0, kNoWindow, true, {60, 40, 860, 640}});
    rig.desktop.SetForeground(ledger);
    rig.program.HotKey(*rig.hotKeys.Press({kHotKeyCtrl, kVkF12}));
    EXPECT_EQ(rig.lookup.PasteButtonCaption, "Paste to Anything (Left Dbl Click)");
    rig.program.CloseBox();

    rig.files.Put(kDir + "\\UserDefinitions.xml",
                  "<ID>0</ID><Desc>Ledger Pro</Desc><WindowDef>+LEDGERPRO</WindowDef>"
                  "<def>Ledger Pro,,20,,,,,,,,,,1,LINE1,{tab},,1,POSTCODE,{tab},,</def>\r\n");
    rig.desktop.SetForeground(ledger);
    rig.program.HotKey(*rig.hotKeys.Press({kHotKeyCtrl, kVkF12}));
    EXPECT_EQ(rig.lookup.PasteButtonCaption, "Paste to Ledger Pro (Left Dbl Click)");
    rig.program.CloseBox();

    rig.files.Put(kDir + "\\ProgramIdentity.xml", "<data><UseClipboard>1</UseClipboard></data>");
    rig.desktop.SetForeground(notepad);
    PressCtrlF12();
    EXPECT_EQ(rig.lookup.PasteButtonCaption, "Copy to Clipboard (Left Dbl Click)");
    rig.program.CloseBox();

    rig.files.Remove(kDir + "\\ProgramIdentity.xml");
    PressCtrlF12();
    EXPECT_EQ(rig.lookup.PasteButtonCaption, "Paste to Notepad (Left Dbl Click)");
}

// The advanced search from the Advanced button to the typed address: the lists come down on first use
// and fill the three boxes one per tick, a street and town found by a postcode search give a tree, and
// a leaf chosen in it is fetched and typed into the application like a row.
TEST_F(ResidentSession, AnAdvancedSearchFillsTheTreeAndALeafIsTypedIntoNotepad) {
    ASSERT_EQ(rig.StartUp(), StartUpOutcome::Resident);
    PressCtrlF12();
    rig.lookup.txtFind = Postcode();
    rig.program.Find();
    ASSERT_FALSE(rig.lookup.lstItems.empty());
    // "1 Albert Gardens, Welford, AB1 1JL": the street (without its number) and the town.
    std::vector<std::string> parts;
    std::string row = rig.lookup.lstItems.front();
    for (std::size_t at; (at = row.find(", ")) != std::string::npos; row.erase(0, at + 2)) parts.push_back(row.substr(0, at));
    parts.push_back(row);
    ASSERT_GE(parts.size(), 3u) << rig.lookup.lstItems.front();
    const std::string town = parts[parts.size() - 2];
    std::string street = parts[parts.size() - 3];
    street.erase(0, street.find_first_not_of("0123456789 "));

    AdvSearch& advanced = rig.program.Advanced();
    rig.program.Command(ProgramCommand::AdvancedSearch);
    EXPECT_TRUE(advanced.panel.Visible);
    EXPECT_TRUE(rig.files.Exists(kDir + "\\lookup.xml"));
    rig.RunTimers(4 * 250);
    const auto& towns = advanced.lists.window.Towns;
    EXPECT_NE(std::find(towns.begin(), towns.end(), town), towns.end()) << town;
    EXPECT_FALSE(advanced.lists.window.Counties.empty());
    EXPECT_FALSE(advanced.lists.window.PostcodeAreas.empty());

    advanced.criteria.Street = street;
    advanced.criteria.Town = town;
    EXPECT_TRUE(rig.program.AdvancedInputLeft(AdvancedInput::Town).warning.empty());
    EXPECT_TRUE(advanced.panel.FindEnabled) << advanced.panel.TopWarning << advanced.panel.BottomWarning;
    rig.program.AdvancedFind();
    EXPECT_EQ(rig.lookup.Label9.rfind("Lookup Credits: ", 0), 0u) << rig.lookup.Label9;
    const std::vector<ResultsNode>& nodes = advanced.panel.Tree.Nodes;
    ASSERT_GE(nodes.size(), 2u) << advanced.panel.BottomWarning;
    EXPECT_EQ(nodes.front().Key, "k1");
    EXPECT_TRUE(nodes.front().Heading);
    const ResultsNode& leaf = nodes[1];
    ASSERT_FALSE(leaf.Heading);

    rig.program.AdvancedChoose(nodes.front().Key);  // a heading fetches nothing
    EXPECT_EQ(rig.desktop.Text(field), "");
    rig.program.AdvancedChoose(leaf.Key);
    EXPECT_NE(rig.desktop.Text(field).find(street), std::string::npos) << rig.desktop.Text(field);
    EXPECT_FALSE(advanced.panel.Visible);  // the delivery puts the postcode search back
}

}  // namespace
}  // namespace kestro
