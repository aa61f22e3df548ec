// The activation hot keys: HotKey.xml, the key names, the hot-key dialog, and the three hot keys as
// the system registers them.
#include <gtest/gtest.h>

#include "fixtures/scripted_ui.h"
#include "platform/fake/fake_hot_keys.h"
#include "fixtures/fake_services.h"
#include "shell/activation_hot_keys.h"
#include "shell/hot_key.h"
#include "shell/hot_key_dialog.h"
#include "shell/hot_key_names.h"

namespace kestro {
namespace {

// Key codes follow the names table tested below: 83 is S, 123 is F12 and 71 is G. With no file, no
// marker and nothing taken elsewhere, these three are held as numbers 1, 2 and 3.
const HotKeyCombination kWinS{kHotKeyWin, 83};
const HotKeyCombination kCtrlF12{kHotKeyCtrl, 123};
const HotKeyCombination kWinCtrlF12{kHotKeyWin | kHotKeyCtrl, 123};
const HotKeyCombination kWinG{kHotKeyWin, 71};
// The install path set by the fixture plus HotKey.xml. Every test reads, writes and removes this
// path in the fake file store, and start-up looks for the file here.
const char kHotKeyPath[] = "C:\\Kestro\\HotKey.xml";

// FakeServices supplies the services, the file store and the program state that every zHotKey and
// ActivationHotKeys here share. Setting InstallPath first is what makes them look in C:\Kestro.
class HotKeyTest : public ::testing::Test, protected FakeServices {
protected:
    HotKeyTest() { state.InstallPath = "C:\\Kestro"; }

    // The main window's hot keys and the user's key, created as start-up creates them.
    struct Program {
        // Members are built in declaration order, so hotKeys exists before zHotKey takes its
        // VBHotKey1. Declaring hotKey first would hand zHotKey a control that has not been built
        // yet.
        explicit Program(HotKeyTest& t) : hotKeys(t.services, t.keys, t.ui), hotKey(t.services, hotKeys.VBHotKey1) {}
        ActivationHotKeys hotKeys;
        zHotKey hotKey;
    };

    // Program keeps references to these, so a Program must not outlive its fixture. keys records
    // each registration attempt, and ui collects the message boxes the tests count.
    FakeHotKeys keys;
    testing::ScriptedUi ui;
};

// Loading without a file keeps the defaults. All three numbers stay registered, and nothing
// creates HotKey.xml as a side effect.
TEST_F(HotKeyTest, WithoutTheFileTheDefaultWindowsKeyPlusSIsActiveAndNothingIsWritten) {
    Program p(*this);
    p.hotKey.LoadAndSetHotKey();
    EXPECT_EQ(keys.Press(kWinS), kHotKeyId1);
    EXPECT_EQ(keys.Press(kCtrlF12), kHotKeyId2);
    EXPECT_EQ(keys.Press(kWinG), kHotKeyId3);
    EXPECT_FALSE(files.Exists(kHotKeyPath));
}

// Save writes the fields in the fixed order Shift, Alt, Win, Ctrl, Main. Each line is indented by
// three spaces and ends in CRLF. The new combination replaces number 1 at once.
TEST_F(HotKeyTest, SaveWritesTheFileLineByLineAndAppliesTheKeyAtOnce) {
    Program p(*this);
    p.hotKey.LoadAndSetHotKey();
    p.hotKey.KeyCtrl = true;
    p.hotKey.KeyAlt = true;
    p.hotKey.KeyWin = false;
    p.hotKey.KeyMain = "121";  // F10
    ASSERT_TRUE(p.hotKey.Save());
    EXPECT_EQ(files.Get(kHotKeyPath),
              "<data>\r\n"
              "   <KeyShift>False</KeyShift>\r\n"
              "   <KeyAlt>True</KeyAlt>\r\n"
              "   <KeyWin>False</KeyWin>\r\n"
              "   <KeyCtrl>True</KeyCtrl>\r\n"
              "   <KeyMain>121</KeyMain>\r\n"
              "</data>\r\n");
    // 121 is F10 in the names table, so Ctrl+Alt+F10 now answers as number 1.
    EXPECT_EQ(keys.Press({kHotKeyCtrl | kHotKeyAlt, 121}), kHotKeyId1);
    EXPECT_EQ(keys.Press(kWinS), std::nullopt);  // the old combination is let go

    // The next start finds the same combination.
    FakeHotKeys nextRun;
    // A fresh FakeHotKeys holds nothing from the first run, so only the file written above can
    // carry the combination over to the next start.
    ActivationHotKeys again(services, nextRun, ui);
    zHotKey loaded(services, again.VBHotKey1);
    loaded.LoadAndSetHotKey();
    EXPECT_EQ(nextRun.Held(kHotKeyId1), (HotKeyCombination{kHotKeyCtrl | kHotKeyAlt, 121}));
}

// Each case gets its own FakeHotKeys and ActivationHotKeys, so a combination held in one case
// cannot leak into the next. 83 (S) in the expected values is the control's default main key, kept
// whenever KeyMain is missing or not a number.
TEST_F(HotKeyTest, LoadReadsTrueFalseAndNumbersAndSkipsWhatIsMissingOrNoNumber) {
    struct Case {
        const char* name;
        const char* file;
        HotKeyCombination active;
    };
    const Case cases[] = {
        {"words in any case and numbers", "<KeyShift>1</KeyShift><KeyAlt>false</KeyAlt><KeyWin>TRUE</KeyWin>"
                                          "<KeyCtrl>0</KeyCtrl><KeyMain>65</KeyMain>",
         {kHotKeyShift | kHotKeyWin, 65}},
        {"a missing tag is false; a missing main key keeps the control's key", "<KeyCtrl>True</KeyCtrl>",
         {kHotKeyCtrl, 83}},
        {"a main key that is no number keeps the control's key",
         "<KeyAlt>True</KeyAlt><KeyMain>F5</KeyMain>", {kHotKeyAlt, 83}},
    };
    for (const auto& c : cases) {
        FakeHotKeys registered;
        ActivationHotKeys hotKeys(services, registered, ui);
        zHotKey hotKey(services, hotKeys.VBHotKey1);
        files.Put(kHotKeyPath, c.file);
        EXPECT_TRUE(hotKey.load()) << c.name;
        EXPECT_EQ(registered.Held(kHotKeyId1), c.active) << c.name;
    }
    // With the file gone, load reports false. This is the same answer the settings fuzz target
    // expects for an empty file.
    files.Remove(kHotKeyPath);
    Program p(*this);
    EXPECT_FALSE(p.hotKey.load());
}

// reset undoes both the file and the fields. Win+S is held again, KeyMain returns to "83" and each
// modifier flag is cleared.
TEST_F(HotKeyTest, ResetDeletesTheFileAndGoesBackToWindowsKeyPlusS) {
    Program p(*this);
    files.Put(kHotKeyPath, "<KeyCtrl>True</KeyCtrl><KeyShift>True</KeyShift><KeyMain>112</KeyMain>");
    p.hotKey.LoadAndSetHotKey();
    EXPECT_EQ(keys.Held(kHotKeyId1), (HotKeyCombination{kHotKeyCtrl | kHotKeyShift, 112}));
    p.hotKey.reset();
    EXPECT_FALSE(files.Exists(kHotKeyPath));
    EXPECT_EQ(keys.Held(kHotKeyId1), kWinS);
    EXPECT_EQ(p.hotKey.KeyMain, "83");
    EXPECT_FALSE(p.hotKey.KeyCtrl);
}

// FailWrites makes every write to the store fail. Save then returns false, and KeyMain 66 reaches
// neither the file nor the registration.
TEST_F(HotKeyTest, AFailedWriteKeepsTheOldFileAndTheOldKey) {
    Program p(*this);
    files.Put(kHotKeyPath, "<KeyWin>True</KeyWin><KeyMain>65</KeyMain>");
    p.hotKey.LoadAndSetHotKey();
    files.FailWrites(true);
    p.hotKey.KeyMain = "66";
    EXPECT_FALSE(p.hotKey.Save());
    EXPECT_EQ(files.Get(kHotKeyPath), "<KeyWin>True</KeyWin><KeyMain>65</KeyMain>");
    EXPECT_EQ(keys.Held(kHotKeyId1), (HotKeyCombination{kHotKeyWin, 65}));
}

// The table maps A–Z to 65–90, 0–9 to 48–57, NumKey0–NumKey9 to 96–105 and F1–F12 to 112–123, and
// each mapping must hold in both directions.
TEST(HotKeyNames, TranslateBothWays) {
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {{"A", 65}, {"Z", 90}, {"0", 48}, {"9", 57}, {"NumKey0", 96}, {"NumKey9", 105},
                          {"F1", 112}, {"F10", 121}, {"F12", 123}};
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateHotFromCombo(c.name), c.code) << c.name;
        EXPECT_EQ(TranslateComboFromKey(c.code), c.name) << c.code;
    }
    // Any single character is its ANSI code, in whichever case.
    EXPECT_EQ(TranslateHotFromCombo("a"), 97);
    // The name is two UTF-8 bytes, yet it still counts as a single character and becomes one ANSI
    // code.
    EXPECT_EQ(TranslateHotFromCombo("\xC2\xA3"), 163);  // the pound sign
    // Longer names outside the table give nothing.
    EXPECT_EQ(TranslateHotFromCombo("F13"), std::nullopt);
    // NumKey10 and F13 have the shape of table names but lie past the ends of their ranges, so
    // they translate to nothing, as the empty name does.
    EXPECT_EQ(TranslateHotFromCombo("NumKey10"), std::nullopt);
    EXPECT_EQ(TranslateHotFromCombo(""), std::nullopt);
    // Backwards: 0 is "S", other codes are their character.
    EXPECT_EQ(TranslateComboFromKey(0), "S");
    // Turning a code back into a name yields UTF-8 text, so code 186 becomes two bytes here.
    EXPECT_EQ(TranslateComboFromKey(186), "\xC2\xBA");

    const auto& names = HotKeyNames();
    // The list holds 26 letters, 10 digits, 10 numpad keys and F1–F10, 56 in all. F11 and F12
    // translate but are not offered. Index 26 is the first digit and index 36 is NumKey0.
    ASSERT_EQ(names.size(), 26u + 10u + 10u + 10u);
    EXPECT_EQ(names.front(), "A");
    EXPECT_EQ(names[26], "0");
    EXPECT_EQ(names[36], "NumKey0");
    EXPECT_EQ(names.back(), "F10");
}

TEST_F(HotKeyTest, TheDialogShowsTheStoredKeyResetsOnlyItselfAndAcceptStoresAndApplies) {
    Program p(*this);
    files.Put(kHotKeyPath, "<KeyShift>True</KeyShift><KeyAlt>True</KeyAlt><KeyMain>0</KeyMain>");
    p.hotKey.LoadAndSetHotKey();

    // The stored Shift and Alt give {true, false, true, false}. The accept below, Ctrl+Alt as
    // {false, true, true, false}, then fixes the box order as Shift, Ctrl, Alt, Win.
    HotKeyDialogState dialog = OpenHotKeyDialog(p.hotKey);
    EXPECT_EQ(dialog.Caption, "Set Hot Keys");
    EXPECT_EQ(dialog.Boxes, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(dialog.Key, "S");  // a stored 0 shows as S
    EXPECT_EQ(dialog.KeyList, HotKeyNames());
    ASSERT_EQ(dialog.Notes.size(), 5u);
    EXPECT_EQ(dialog.Notes[2], "Ctrl + F12 cannot be altered.");

    // Reset changes the dialog only: closing it now leaves the stored combination as it was.
    const std::string stored = files.Get(kHotKeyPath);
    // With box 3 as Win, the reset boxes {false, false, false, true} together with key S are the
    // default Windows key+S.
    ResetHotKeyDialog(dialog);
    EXPECT_EQ(dialog.Boxes, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(dialog.Key, "S");
    EXPECT_EQ(files.Get(kHotKeyPath), stored);

    // Accepting Ctrl + Alt + F10.
    dialog.Boxes = {false, true, true, false};
    dialog.Key = "F10";
    ASSERT_TRUE(AcceptHotKeyDialog(dialog, p.hotKey));
    const std::string written = files.Get(kHotKeyPath);
    EXPECT_NE(written.find("<KeyCtrl>True</KeyCtrl>"), std::string::npos);
    EXPECT_NE(written.find("<KeyAlt>True</KeyAlt>"), std::string::npos);
    EXPECT_NE(written.find("<KeyShift>False</KeyShift>"), std::string::npos);
    EXPECT_NE(written.find("<KeyWin>False</KeyWin>"), std::string::npos);
    EXPECT_NE(written.find("<KeyMain>121</KeyMain>"), std::string::npos);
    EXPECT_EQ(keys.Press({kHotKeyCtrl | kHotKeyAlt, 121}), kHotKeyId1);

    // A key name that can't be translated stores an empty main key and keeps the main key active.
    dialog.Key = "Space";
    // Like a non-numeric KeyMain on load, an empty main key leaves the held combination alone, so
    // number 1 stays Ctrl+Alt+F10.
    ASSERT_TRUE(AcceptHotKeyDialog(dialog, p.hotKey));
    EXPECT_NE(files.Get(kHotKeyPath).find("<KeyMain></KeyMain>"), std::string::npos);
    EXPECT_EQ(keys.Held(kHotKeyId1), (HotKeyCombination{kHotKeyCtrl | kHotKeyAlt, 121}));
}

TEST_F(HotKeyTest, TheSuppressMarkerTakesPlainCtrlF12Away) {
    // The marker only has to exist in the install folder; its content is not read here.
    files.Put("C:\\Kestro\\SuppressCtrlF12.flg", "x");
    Program p(*this);
    p.hotKey.LoadAndSetHotKey();
    EXPECT_EQ(keys.Press(kCtrlF12), std::nullopt);
    // Under the marker, number 2 is registered as Windows key+Ctrl+F12 in place of plain Ctrl+F12.
    EXPECT_EQ(keys.Press(kWinCtrlF12), kHotKeyId2);
    // Plain Ctrl+F12 was never registered, not even for a moment.
    for (const auto& attempt : keys.Attempts()) EXPECT_NE(attempt.combination, kCtrlF12);

    // Switching it off later (start-up does so) changes nothing more.
    const std::size_t attempts = keys.Attempts().size();
    // The marker already switched number 2, so this call tries no new registration.
    p.hotKeys.SuppressCtrlF12();
    EXPECT_EQ(keys.Attempts().size(), attempts);
}

// Numbers 1 to 3 map to their actions, and an id that no key holds maps to None.
TEST_F(HotKeyTest, PressesAskForTheirActions) {
    Program p(*this);
    EXPECT_EQ(p.hotKeys.HotKeyPressed(kHotKeyId1), HotKeyAction::ShowLookup);
    EXPECT_EQ(p.hotKeys.HotKeyPressed(kHotKeyId2), HotKeyAction::ShowLookupAfterCtrlRelease);
    EXPECT_EQ(p.hotKeys.HotKeyPressed(kHotKeyId3), HotKeyAction::OpenSearchPage);
    EXPECT_EQ(p.hotKeys.HotKeyPressed(99), HotKeyAction::None);
}

TEST_F(HotKeyTest, ATakenCombinationIsLoggedAndToldOnceNamingTheOneThatWorks) {
    state.ProgramTitle = "Kestro Lookup";
    // TakenElsewhere makes every later Register of that combination fail, as if another program
    // held it.
    keys.TakenElsewhere(kWinS);  // Windows' own search
    Program p(*this);
    p.hotKey.LoadAndSetHotKey();
    EXPECT_FALSE(p.hotKeys.VBHotKey1.Registered());
    EXPECT_EQ(keys.Press(kCtrlF12), kHotKeyId2);  // the second key still works
    ASSERT_EQ(ui.messages.size(), 1u);
    const auto& message = ui.messages[0];
    EXPECT_NE(message.text.find("Windows key+S"), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("Press Ctrl+F12 to call up Kestro Lookup instead."), std::string::npos)
        << message.text;
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    EXPECT_EQ(message.caption, "Kestro Lookup");
    EXPECT_NE(files.Get("C:\\Kestro\\Error1.log").find("Hot key Windows key+S could not be registered"),
              std::string::npos);

    // Applying the same failing combination again tells nothing new.
    p.hotKey.SetActualKey();
    p.hotKey.LoadAndSetHotKey();
    EXPECT_EQ(ui.messages.size(), 1u);

    // Another combination taken by another program is told about once too.
    keys.TakenElsewhere({kHotKeyCtrl | kHotKeyAlt, 76});
    p.hotKey.KeyWin = false;
    p.hotKey.KeyCtrl = true;
    p.hotKey.KeyAlt = true;
    // 76 is L (65 + 11), so the message names Ctrl+Alt+L.
    p.hotKey.KeyMain = "76";
    p.hotKey.Save();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find("Ctrl+Alt+L"), std::string::npos) << ui.messages[1].text;

    // A free combination works again at once.
    p.hotKey.KeyMain = "75";
    // 75 is K, which nothing holds. Registration succeeds, so the message count stays at 2.
    p.hotKey.Save();
    EXPECT_EQ(keys.Press({kHotKeyCtrl | kHotKeyAlt, 75}), kHotKeyId1);
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(HotKeyTest, WithCtrlF12SuppressedTheMessageNamesWindowsKeyCtrlF12) {
    files.Put("C:\\Kestro\\SuppressCtrlF12.flg", "x");
    keys.TakenElsewhere(kWinS);
    Program p(*this);
    p.hotKey.LoadAndSetHotKey();
    ASSERT_EQ(ui.messages.size(), 1u);
    // With the marker, the message names number 2's replacement combination rather than plain
    // Ctrl+F12.
    EXPECT_NE(ui.messages[0].text.find("Press Ctrl+Windows key+F12 "), std::string::npos) << ui.messages[0].text;
}

TEST_F(HotKeyTest, TheSearchKeyFailingIsLoggedButNotTold) {
    // Number 3 opens the search page. Its failure goes to Error1.log only and never to a message
    // box.
    keys.TakenElsewhere(kWinG);
    Program p(*this);
    p.hotKey.LoadAndSetHotKey();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_NE(files.Get("C:\\Kestro\\Error1.log").find("Windows key+G"), std::string::npos);
}

// The fake's rules are that one holder owns each combination and each number holds one
// combination. Registering a number again releases its old combination, and Unregister frees it
// for presses.
TEST(FakeHotKeys, ACombinationHasOneHolderAndANumberOneCombination) {
    FakeHotKeys keys;
    EXPECT_TRUE(keys.Register(1, kWinS));
    EXPECT_FALSE(keys.Register(2, kWinS));  // held by number 1
    EXPECT_EQ(keys.Held(2), std::nullopt);
    EXPECT_TRUE(keys.Register(1, kCtrlF12));  // number 1 lets Windows key + S go
    EXPECT_TRUE(keys.Register(2, kWinS));
    keys.Unregister(2);
    EXPECT_EQ(keys.Press(kWinS), std::nullopt);
    EXPECT_EQ(keys.Press(kCtrlF12), 1);
}

}  // namespace
}  // namespace kestro
