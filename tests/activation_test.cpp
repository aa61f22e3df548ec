// Calling the lookup window up (ShowMeNow) from a scripted desktop: what the window shows, what the
// lookup that follows will work with, and the focus grab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings.h"
#include "fixtures/scripted_ui.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_keyboard_layout.h"
#include "platform/fake/fake_own_window.h"
#include "fixtures/fake_services.h"
#include "platform/fake/fake_window_timers.h"
#include "platform/fake/fake_window_tree.h"
#include "platform/virtual_keys.h"
#include "lookup/find.h"
#include "shell/activation.h"
#include "lookup/window_timer_ids.h"

namespace kestro {
namespace {

// Id of the fake lookup window. Tests compare the desktop's foreground window with it, and a
// command's ReturnedData setting ends with its decimal form.
constexpr WindowId kLookupWindow = 0x5150;

// Types letters and backspaces into one window of the scripted desktop, as the focused field of
// the target application would take them.
class TypingKeyboard : public KeyboardInput {
public:
    // Keeps a reference to the fixture's focused variable rather than a copy, so typing follows
    // later changes to it. With kNoWindow, batches are still recorded but no window text changes.
    TypingKeyboard(FakeWindowTree& desktop, WindowId& focused) : desktop_(desktop), focused_(focused) {}

    // Key-up records are skipped, so a press and release count once. Only A to Z (lower-cased) and
    // backspace are kept, and other keys are dropped. For example, down and up records for Z, X, Z
    // give "zxz". Every record counts as sent.
    std::size_t SendBatch(const std::vector<KeyRecord>& records) override {
        std::string typed;
        for (const auto& r : records) {
            if (r.flags & kKeyUp) continue;
            if (r.virtualKey >= 'A' && r.virtualKey <= 'Z') typed += static_cast<char>(r.virtualKey - 'A' + 'a');
            if (r.virtualKey == kVkBack) typed += '\b';
        }
        batches.push_back(typed);
        if (focused_ != kNoWindow) {
            std::string text = desktop_.Text(focused_);
            for (char c : typed) {
                if (c != '\b') {
                    text += c;
                } else if (!text.empty()) {
                    text.pop_back();
                }
            }
            desktop_.SetText(focused_, text);
        }
        return records.size();
    }

    std::vector<std::string> batches;  // what each batch typed; "\b" for a backspace

private:
    FakeWindowTree& desktop_;
    WindowId& focused_;
};

// No server is reached from these tests: every fetch fails at once.
class NoNetwork : public HttpClient {
public:
    // Answers Failed at once without consulting the cancel callback, so any download path sees a
    // failure.
    HttpResult Get(const HttpGet&, const std::function<bool()>&) override {
        HttpResult result;
        result.outcome = HttpOutcome::Failed;
        return result;
    }
};

class NoPasswordChange : public ChangePasswordStep {
public:
    // Always declines, so Find can never go on through a password change.
    bool ChangePassword() override { return false; }
};

// The fixture builds one desktop: a captioned top-level window at (40,30)-(840,630) with a child
// field whose rectangle starts at (120,200). The field is focused, the window is in front, and the
// clipboard holds text. Members are initialised in declaration order, so the session, services and
// shell below are built before each test body runs.
class Activation : public ::testing::Test, protected FakeServices {
protected:
    Activation() {
        state.InstallPath = "C:\\Kestro";
        state.ProgramTitle = "Kestro Lookup";
        identity.load(false);
        // The upper-cased title "SALES LEDGER - CONTACTS" is what the tests' window definition
        // "+SALES LEDGER" is expected to match.
        target = desktop.AddTopLevel({"Sales Ledger - Contacts", kStyleCaption, 0, kNoWindow, true, {40, 30, 840, 630}});
        // The child's left and top (120, 200) are what FocusLeft and FocusTop report once the
        // focus probe has found the field.
        field = desktop.AddChild(target, {"", 0, 0, kNoWindow, true, {120, 200, 300, 220}});
        focused = field;
        desktop.SetForeground(target);
        clipboard.text = "text the user copied";
    }

    // A downloaded definition in the first downloaded slot.
    void Define(const std::string& desc, const std::string& windowDef, const std::string& def, int slot = 20) {
        defs.SaveDefinitions(slot, desc, windowDef, def);
    }

    // Each timer due within the given milliseconds is passed to the shell, which must claim it by
    // returning true. The failing timer id is printed with the failure.
    void TickTimers(unsigned ms) {
        timers.Advance(ms, [this](int id) { EXPECT_TRUE(shell.TimerTick(id)) << id; });
    }

    FakeWindowTree desktop;
    WindowId target = kNoWindow;
    WindowId field = kNoWindow;
    WindowId focused = kNoWindow;
    FakeKeyboardLayout layout;
    TypingKeyboard keyboard{desktop, focused};
    FakeClipboard clipboard;
    FakeOwnWindow window{kLookupWindow, &desktop};
    FakeWindowTimers timers;
    testing::ScriptedUi ui;
    ActivationWindows otherWindows;
    // The session's own definitions and options, as the resident program hands them to the activation.
    NoNetwork http;
    // defs and identity are references into this session, so Define and option changes land where
    // the activation reads them.
    Session session{state, {files, registry, clock, system, http, ui}};
    InterfaceDefClass& defs = session.definitions;
    ProgramIdentityClass& identity = session.programIdentity;
    // Number of polls for which Ctrl (virtual key 17) reads as held. With 3, polls 1 to 3 report
    // it down and poll 4 reports it up.
    int ctrlHeldForPolls = 0;
    // Counts every key-state poll, whichever key is asked for.
    int keyPolls = 0;
    ActivationServices activationServices{services, defs, identity, desktop, layout, keyboard, clipboard,
                                          [this](int vk) {
                                              ++keyPolls;
                                              return vk == 17 && keyPolls <= ctrlHeldForPolls;
                                          },
                                          window, timers, ui, otherWindows};
    ActivationState activation;
    LookupWindowState lookup;
    LookupActivation shell{activationServices, activation, lookup};
    NoPasswordChange passwordChange;
    FindServices find{session, passwordChange, timers, activation};
    // The comma expression attaches the Find services during member initialisation, after find is
    // built, so every test starts with them in place. The bool itself is always true.
    bool findInUse = (shell.UseFind(&find), true);
};

// Field 0 "Sales Ledger" names the application in captions. Field 1 is empty, so one paste button
// is shown, and field 7 is empty, so no focus probe is asked for.
const char kLedgerDef[] = "Sales Ledger,,20,,,,,,,,,,1,LINE1,{enter},,1,TOWN,{enter},,";

TEST_F(Activation, AKeystrokeDefinitionLabelsTheWindowAndKeepsTheClipboardAndTheRunningApplications) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    lookup.txtFind = "SW1A";
    lookup.lstItems = {"1 Old Row"};
    lookup.Label9 = "Lookup Credits:10";
    lookup.ThoroughfareFrameVisible = true;
    lookup.InfoLabelVisible = false;

    // An empty command makes the activation look at the desktop. False skips the wait for Ctrl to
    // be released, which the Ctrl+F12 test exercises.
    shell.ShowMeNow("", false);

    // The previous lookup is gone.
    EXPECT_EQ(lookup.txtFind, "");
    EXPECT_TRUE(lookup.lstItems.empty());
    EXPECT_EQ(lookup.Label9, "");
    EXPECT_FALSE(lookup.ThoroughfareFrameVisible);
    EXPECT_FALSE(lookup.UpdateListMenuVisible);
    EXPECT_FALSE(lookup.DemoVideoMenuVisible);
    // The application and its definition.
    EXPECT_EQ(state.WindowInfo.ForegroundTitle, "SALES LEDGER - CONTACTS");
    EXPECT_EQ(state.WindowInfo.WindowLeft, 40);
    EXPECT_EQ(defs.CurrentDefinition, kLedgerDef);
    // What the window shows.
    EXPECT_TRUE(window.showing);
    EXPECT_EQ(lookup.Caption, "Kestro PostCode Lookup Service for 'Sales Ledger'");
    EXPECT_EQ(lookup.PasteButtonCaption, "Paste to Sales Ledger (Left Dbl Click)");
    EXPECT_FALSE(lookup.TwoPasteButtons);
    EXPECT_EQ(lookup.InfoLabel, "Double click to paste address into Sales Ledger");
    EXPECT_TRUE(lookup.InfoLabelVisible);
    EXPECT_TRUE(lookup.ResultsFrameVisible);
    EXPECT_FALSE(lookup.HelpLabelVisible);
    EXPECT_EQ(lookup.HelpLabelColour, LabelColour::HighlightText);
    EXPECT_EQ(lookup.TipsText, "Having activated 'Kestro Lookup' from first line of address");
    EXPECT_EQ(lookup.TipsColour, LabelColour::Black);
    EXPECT_FALSE(lookup.TipsUnderline);
    // What the lookup that follows works with.
    EXPECT_EQ(activation.ClipboardAtActivation, "text the user copied");
    EXPECT_EQ(activation.ClipboardContentAtActivation,
              (ClipboardContent{{FakeClipboard::kTextFormat, "", "text the user copied"}}));
    // The single top-level window of the scripted desktop is listed as ":APP 1:" followed by its
    // upper-cased title.
    EXPECT_EQ(activation.RunningAppsAtActivation, ":APP 1:SALES LEDGER - CONTACTS");
    EXPECT_EQ(activation.ActivationCount, 1);
    EXPECT_FALSE(activation.FocusProbeWanted);
    EXPECT_TRUE(keyboard.batches.empty());
    // The "untouched" default comes back, so an activation without a command writes no
    // ReturnedData setting.
    EXPECT_EQ(GetSetting(registry, "ReturnedData", "ReturnedData", "untouched"), "untouched");
    // The timers.
    EXPECT_EQ(timers.Interval(kTipTimer), 4000u);
    EXPECT_EQ(timers.Interval(kFocusGrabTimer), 100u);
}

TEST_F(Activation, ASecondDescriptionGivesTwoButtonsAndAccessKeysStayOutOfTheHint) {
    // Fields 0 and 1 both hold descriptions, which gives two paste buttons. The & access-key
    // markers stay in the button captions but are dropped from the info label.
    Define("Sales Ledger", "+SALES LEDGER", "&Sales Ledger,&Delivery,20,,,,,,,,,,1,LINE1,{enter},,");
    shell.ShowMeNow("", false);
    EXPECT_TRUE(lookup.TwoPasteButtons);
    EXPECT_EQ(lookup.PasteButton1Caption, "Paste to &Sales Ledger");
    EXPECT_EQ(lookup.PasteButton2Caption, "Paste to &Delivery");
    EXPECT_EQ(lookup.InfoLabel, "Double click to paste address into Sales Ledger");
}

TEST_F(Activation, TheFocusGrabBringsTheWindowUpAndClicksOnlyWhenTheForegroundIsRefused) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    shell.ShowMeNow("", false);
    // Cleared so that only the steps taken by the focus grab are compared.
    window.steps.clear();
    TickTimers(100);
    // When the foreground is granted, three steps suffice and no click is sent.
    EXPECT_EQ(window.steps, (std::vector<std::string>{"events", "top-most", "foreground"}));
    EXPECT_EQ(lookup.Focus, FocusTarget::SearchBox);
    EXPECT_FALSE(timers.Running(kFocusGrabTimer));  // once only
    EXPECT_EQ(desktop.ForegroundWindow(), kLookupWindow);

    // The target is put back in front and the fake window is made to refuse the foreground. This
    // lets the second grab show the extra click step.
    desktop.SetForeground(target);
    window.foreground = false;
    window.refuseForeground = true;
    lookup.Focus = FocusTarget::None;
    shell.ShowMeNow("", false);
    window.steps.clear();
    TickTimers(100);
    EXPECT_EQ(window.steps, (std::vector<std::string>{"events", "top-most", "foreground", "click"}));
    EXPECT_EQ(desktop.ForegroundWindow(), kLookupWindow);
    EXPECT_EQ(lookup.Focus, FocusTarget::SearchBox);
}

TEST_F(Activation, AWindowPutAwayBeforeItsFocusGrabStaysAway) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    shell.ShowMeNow("", false);
    window.Hide();  // an address chosen at once: the window hides before the playback types
    window.steps.clear();
    // Only the focus grab is fired here, and whether the shell claims it is not checked.
    timers.Fire(kFocusGrabTimer, [this](int id) { shell.TimerTick(id); });
    EXPECT_EQ(window.steps, std::vector<std::string>{});
    EXPECT_FALSE(window.showing);

    shell.ShowMeNow("", false);
    // Hiding straight after showing stops the pending focus grab.
    shell.HideMeNow(false);
    EXPECT_FALSE(timers.Running(kFocusGrabTimer));
}

TEST_F(Activation, CrmKeywordsNameTheirButtonsAndLeaveTheClipboardAlone) {
    struct Case {
        const char* def;
        const char* button;
        bool twoButtons;
    };
    // Each keyword makes up the whole definition. Only ACT_DDE gives a second button, and none of
    // them takes a clipboard snapshot.
    const Case cases[] = {
        {"GOLDMINE_DDE", "Main Contact Address (left Dbl Click)", false},
        {"MAXIMISER_DDE", "Contact Address (left Dbl Click)", false},
        {"ACT_DDE", "Main Contact Address (left Dbl Click)", true},
    };
    for (const auto& c : cases) {
        Define("Contacts", "+SALES LEDGER", c.def);
        shell.ShowMeNow("", false);
        EXPECT_EQ(lookup.PasteButtonCaption, c.button) << c.def;
        EXPECT_EQ(lookup.TwoPasteButtons, c.twoButtons) << c.def;
        EXPECT_EQ(activation.ClipboardAtActivation, "") << c.def;
        EXPECT_EQ(lookup.Caption, "Kestro PostCode Lookup Service for 'Contacts'") << c.def;
    }
    // The loop ends with ACT_DDE, so this second caption comes from that case.
    EXPECT_EQ(lookup.PasteButton2Caption, "Paste to Personal Address");  // ACT!
    Define("Contacts", "+SALES LEDGER", "GOLDMINE_DDE");
    shell.ShowMeNow("", false);
    // The keyword supplies the description used by the info label. The caption checked in the loop
    // still names the saved description "Contacts".
    EXPECT_EQ(defs.AppDescription, "Goldmine");
    EXPECT_EQ(lookup.InfoLabel, "Double click to paste address into Goldmine");
}

TEST_F(Activation, ClipboardModeCopiesInsteadOfPastingAndNeverTypesTheMarker) {
    // UseClipboard set to "1" turns the paste button into a copy button and leaves the info label
    // empty. Field 7 "C" asks for the probe, yet with no field definition saved nothing is typed,
    // unlike the next test.
    identity.UseClipboard = "1";
    Define("Sales Ledger", "+SALES LEDGER", "Sales Ledger,,20,,,,,C,,,,,1,LINE1,{enter},,");
    shell.ShowMeNow("", false);
    EXPECT_EQ(lookup.PasteButtonCaption, "Copy to Clipboard (Left Dbl Click)");
    EXPECT_EQ(lookup.InfoLabel, "");
    EXPECT_TRUE(activation.FocusProbeWanted);
    EXPECT_TRUE(keyboard.batches.empty());
    EXPECT_EQ(desktop.Text(field), "");
    EXPECT_EQ(activation.ClipboardAtActivation, "text the user copied");
}

TEST_F(Activation, TheFocusProbeTypesTheMarkerMatchesAgainAndRemovesIt) {
    // The user's definition for the address field holds only while the marker is in it.
    Define("Ledger address field", "+SALES LEDGER,FC_TEXT=zxz", "Ledger address,,30,,,,,,,,,,1,LINE1,{tab},,", 0);
    Define("Sales Ledger", "+SALES LEDGER", "Sales Ledger,,20,,,,,C,,,,,1,LINE1,{enter},,");
    shell.ShowMeNow("", false);
    EXPECT_TRUE(activation.FocusProbeWanted);
    // The marker goes out as one batch and three backspaces as a second. TypingKeyboard applies
    // both, so the field ends empty.
    EXPECT_EQ(keyboard.batches, (std::vector<std::string>{"zxz", "\b\b\b"}));
    // The single 50 ms sleep falls between typing the marker and matching again.
    EXPECT_EQ(clock.Sleeps(), (std::vector<double>{0.05}));
    // While the marker was in the field the slot 0 definition matched, so its field 0 becomes the
    // description.
    EXPECT_EQ(defs.AppDescription, "Ledger address");
    EXPECT_EQ(state.WindowInfo.FocusLeft, 120);  // the field that took the marker
    EXPECT_EQ(state.WindowInfo.FocusTop, 200);
    EXPECT_EQ(desktop.Text(field), "");
}

TEST(FocusProbe, OnlyDefinitionsOfMoreThanEightFieldsWithCInField7AskForIt) {
    struct Case {
        const char* def;
        bool wanted;
    };
    // Fields are split on commas and counted from 0, so field 7 is the eighth. "App,,20,,,,,C,"
    // has nine fields with "C" in field 7, and is true. "App,,20,,,,,C" has only eight and is
    // false. The test is case-sensitive.
    const Case cases[] = {
        {"App,,20,,,,,C,", true},               // nine fields
        {"App,,20,,,,,XCY,,,,,1,LINE1,,", true},  // C among other letters
        {"App,,20,,,,,C", false},               // eight fields, whatever field 7 holds
        {"App,,20,,,,,c,", false},              // lower case
        {"App,,20,,,,C,,", false},              // C in field 6
        {"App,,20,,,,,,C", false},              // C in field 8
        {"GOLDMINE_DDE", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WantsFocusProbe(c.def), c.wanted) << c.def;
}

TEST_F(Activation, EightFieldsNeverProbe) {
    // The same eight-field case as the table, now run through a full activation.
    Define("Sales Ledger", "+SALES LEDGER", "Sales Ledger,,20,,,,,C");
    shell.ShowMeNow("", false);
    EXPECT_FALSE(activation.FocusProbeWanted);
    EXPECT_TRUE(keyboard.batches.empty());
}

TEST_F(Activation, AnApplicationWithoutDefinitionOffersHelpAndStartsTheCountAgain) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    // Five activations of a defined application bring the count to 5 before the undefined one
    // resets it.
    for (int i = 0; i < 5; ++i) shell.ShowMeNow("", false);
    EXPECT_EQ(activation.ActivationCount, 5);
    shell.EndTips();

    // No saved definition matches this title, so the application counts as not defined.
    desktop.SetText(target, "Untitled - Notepad");
    shell.ShowMeNow("", false);
    EXPECT_EQ(defs.AppDescriptionVariant, "not defined");
    // rfind from position 0 returns 0 only when the caption begins with the given text.
    EXPECT_EQ(lookup.Caption.rfind("Kestro Postcode: Application not defined, need help", 0), 0u) << lookup.Caption;
    EXPECT_NE(lookup.Caption.find(kSupportTelephone), std::string::npos);
    EXPECT_EQ(lookup.PasteButtonCaption, "Paste to Anything (Left Dbl Click)");
    EXPECT_TRUE(lookup.SetUpButtonVisible);
    EXPECT_FALSE(lookup.ResultsFrameVisible);
    EXPECT_EQ(lookup.HelpLabel, "How do I set-up Postcode Lookup to work with this application?");
    EXPECT_EQ(lookup.HelpLabelColour, LabelColour::Red);
    EXPECT_TRUE(lookup.HelpLabelVisible);
    EXPECT_EQ(activation.ActivationCount, 0);
    EXPECT_FALSE(timers.Running(kTipTimer));
    // With no tip timer running, the tips label takes the ButtonFace colour.
    EXPECT_EQ(lookup.TipsColour, LabelColour::ButtonFace);
}

TEST_F(Activation, AfterTwentyOneActivationsTheSetUpButtonIsNoLongerShown) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    // The set-up button is still shown after the 21st activation and is hidden from the 22nd on.
    for (int i = 0; i < 21; ++i) shell.ShowMeNow("", false);
    EXPECT_TRUE(lookup.SetUpButtonVisible);
    shell.ShowMeNow("", false);
    EXPECT_FALSE(lookup.SetUpButtonVisible);
    EXPECT_EQ(activation.ActivationCount, 22);
}

TEST_F(Activation, AnApplicationRunAsAdministratorIsNamedWithTheClipboardInsteadOfTyping) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    const std::string warning = "'Sales Ledger' runs as administrator: the address will be put on the clipboard instead";
    const struct {
        const char* name;
        std::uint32_t level;
        const char* command;
        bool elevated;
        std::string caption;
    } cases[] = {
        {"run as administrator", kHighIntegrity, "", true, warning},
        {"run as the user", kMediumIntegrity, "", false, "Kestro PostCode Lookup Service for 'Sales Ledger'"},
        // A command's answer goes back to its caller, not into the application.
        {"a command over it", kHighIntegrity, "SW1A 1AA", true, "Kestro PostCode Lookup Service for 'Sales Ledger'"},
    };
    // The cases run in turn on one fixture, each setting the target's integrity level before
    // activating. SCOPED_TRACE names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.SetIntegrityLevel(target, c.level);
        shell.ShowMeNow(c.command, false);
        EXPECT_EQ(activation.TargetElevated, c.elevated);
        EXPECT_EQ(lookup.Caption, c.caption);
        // The warning replaces the info label only in the elevated case without a command.
        if (c.caption == warning) {
            EXPECT_EQ(lookup.InfoLabel, warning);
        }
    }
}

TEST_F(Activation, ACommandTellsTheCallerItRunsAndKeepsTheAnswerForIt) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    // A plain command writes "ZZZZRunning" followed by the window id to ReturnedData. It uses the
    // COMOBJECT definition, takes no clipboard snapshot and starts no follow-up search.
    shell.ShowMeNow("SW1A 1AA", false);
    EXPECT_EQ(GetSetting(registry, "ReturnedData", "ReturnedData", ""), "ZZZZRunning" + std::to_string(kLookupWindow));
    EXPECT_EQ(defs.CurrentDefinition, "COMOBJECT");  // although the application has a definition
    EXPECT_EQ(state.WindowInfo.ForegroundTitle, "SALES LEDGER - CONTACTS");
    EXPECT_EQ(lookup.Caption, "Kestro PostCode Lookup Service for 'Sales Ledger'");
    EXPECT_EQ(activation.ClipboardAtActivation, "");
    EXPECT_TRUE(window.showing);
    EXPECT_FALSE(timers.Running(kFollowUpSearchTimer));
}

TEST_F(Activation, APlayCommandNamesTheApplicationAndSearchesWithoutLookingAtTheDesktop) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    // The parts are split on '|'. "T" sets CommandFlagT, "ZZ99" is searched for later, and
    // "Bespoke &CRM" names the application. HOST7, the last comma item of the fifth part, becomes
    // the host tag.
    shell.ShowMeNow("/play:T|ZZ99|Bespoke &CRM|-1|a,b,HOST7|", false);
    EXPECT_EQ(GetSetting(registry, "ReturnedData", "ReturnedData", ""), "ZZZZRunning" + std::to_string(kLookupWindow));
    EXPECT_EQ(defs.CurrentDefinition, "COMOBJECT");
    EXPECT_EQ(defs.AppDescription, "Bespoke &CRM");
    EXPECT_EQ(defs.AppDescriptionVariant, "Bespoke &CRM");
    EXPECT_EQ(state.WindowInfo.ForegroundTitle, "");  // not described
    EXPECT_TRUE(activation.CommandFlagT);
    EXPECT_TRUE(activation.ExtraDataFlag);
    EXPECT_EQ(activation.HostTag, "HOST7");
    EXPECT_EQ(lookup.Caption, "Kestro PostCode Lookup Service for 'Bespoke &CRM'");
    // The & is kept in the caption but dropped from the info label.
    EXPECT_EQ(lookup.InfoLabel, "Double click to paste address into Bespoke CRM");
    EXPECT_EQ(timers.Interval(kFollowUpSearchTimer), 100u);

    // The follow-up search runs once, 100 ms later.
    TickTimers(100);
    EXPECT_EQ(lookup.txtFind, "ZZ99");
    EXPECT_FALSE(lookup.lstItems.empty());  // the test rows
    EXPECT_FALSE(timers.Running(kFollowUpSearchTimer));
    // The focus grab due at the same time leaves the focus on the rows.
    EXPECT_FALSE(timers.Running(kFocusGrabTimer));
    EXPECT_EQ(lookup.Focus, FocusTarget::ResultsList);

    // What the command asked for does not outlive its lookup.
    desktop.SetForeground(target);
    shell.ShowMeNow("", false);
    EXPECT_FALSE(activation.CommandFlagT);
    EXPECT_FALSE(activation.ExtraDataFlag);
    EXPECT_EQ(activation.HostTag, "");
    EXPECT_EQ(defs.CurrentDefinition, kLedgerDef);
}

TEST_F(Activation, CtrlF12WaitsForCtrlToBeReleasedButNotForever) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    ctrlHeldForPolls = 3;
    shell.ShowMeNow("", true);
    // Three polls with Ctrl held plus the one that finds it up give four polls. Each held poll is
    // followed by a 5 ms sleep.
    EXPECT_EQ(keyPolls, 4);
    EXPECT_EQ(clock.Sleeps(), (std::vector<double>{0.005, 0.005, 0.005}));
    EXPECT_EQ(state.WindowInfo.ForegroundTitle, "SALES LEDGER - CONTACTS");

    // A key that never comes up holds the activation up for a few seconds only.
    ctrlHeldForPolls = 1 << 30;
    keyPolls = 0;
    const double before = clock.MonotonicSeconds();
    shell.ShowMeNow("", true);
    EXPECT_LE(clock.MonotonicSeconds() - before, kKeyReleaseWaitLimitSeconds + 0.01);
    EXPECT_TRUE(window.showing);

    // The first hot key does not wait.
    keyPolls = 0;
    shell.ShowMeNow("", false);
    EXPECT_EQ(keyPolls, 0);
}

TEST_F(Activation, TheLookupWindowItselfIsNeverTakenForTheTarget) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    shell.ShowMeNow("", false);
    // After the grab the lookup window is in front, so the next activation finds itself as the
    // foreground.
    TickTimers(100);
    ASSERT_EQ(desktop.ForegroundWindow(), kLookupWindow);
    shell.ShowMeNow("", false);  // called up again while it is in front
    EXPECT_EQ(state.WindowInfo.ForegroundTitle, "SALES LEDGER - CONTACTS");
    EXPECT_EQ(defs.AppDescription, "Sales Ledger");
}

TEST_F(Activation, HideMeNowPutsTheWindowAwayWithOrWithoutTheSearchText) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    shell.ShowMeNow("", false);
    lookup.txtFind = "SW1A 1AA";
    lookup.lstItems = {"1 Downing Street"};
    lookup.HelpLabelVisible = true;
    // True keeps the search text, while the rows, set-up button and help label are still cleared.
    shell.HideMeNow(true);
    EXPECT_FALSE(window.showing);
    EXPECT_TRUE(lookup.lstItems.empty());
    EXPECT_EQ(lookup.txtFind, "SW1A 1AA");
    EXPECT_FALSE(lookup.SetUpButtonVisible);
    EXPECT_FALSE(lookup.HelpLabelVisible);

    shell.ShowMeNow("", false);
    lookup.txtFind = "SW1A 1AA";
    // False also empties the search text.
    shell.HideMeNow(false);
    EXPECT_EQ(lookup.txtFind, "");

    // A hidden window is left as it is.
    lookup.txtFind = "typed while hidden";
    window.steps.clear();
    shell.HideMeNow(false);
    EXPECT_EQ(lookup.txtFind, "typed while hidden");
    EXPECT_TRUE(window.steps.empty());
}

TEST_F(Activation, HotKeysCallTheWindowUpOrOpenTheSearchPage) {
    Define("Sales Ledger", "+SALES LEDGER", kLedgerDef);
    ctrlHeldForPolls = 2;
    // This action waits for Ctrl like ShowMeNow with true. Two held polls plus one release give
    // three.
    shell.HotKeyPressed(HotKeyAction::ShowLookupAfterCtrlRelease);
    EXPECT_TRUE(window.showing);
    EXPECT_EQ(keyPolls, 3);

    shell.HotKeyPressed(HotKeyAction::OpenSearchPage);
    // The search page hot key beeps and then opens the page, without showing the lookup window.
    EXPECT_EQ(ui.steps, (std::vector<std::string>{"beep"}));
    EXPECT_EQ(ui.opened, (std::vector<std::string>{kSearchEnginePage}));
    EXPECT_FALSE(shell.TimerTick(kMailSlotPollTimer));  // not the activation's timer
}

}  // namespace
}  // namespace kestro
