/*
 * Tests PlayDefinition, which reads a comma-separated definition and plays an address through a
 * PlaybackDesktop. The definition holds a description, a speed code, start and end keys for two
 * buttons, options, and groups of send flag, field name, keys after and keys before.
 * PlaybackRecorder stands in for the clock, clipboard, mouse and key sending, and writes each step
 * as text (keys, pause in milliseconds, clipboard, click, move or console) that the tests compare
 * in order. Single tests swap members of the desktop for fakes, a window tree or a console
 * platform to steer which means is chosen and when playback stops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "interfacing/definition_fields.h"
#include "interfacing/interface_defs.h"
#include "interfacing/playback.h"
#include "interfacing/playback_recorder.h"
#include "interfacing/send_keys.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_console_input.h"
#include "platform/fake/fake_keyboard_layout.h"
#include "platform/fake/fake_mouse.h"
#include "platform/fake/fake_window_tree.h"
#include "platform/fake/recording_keyboard_input.h"

namespace kestro {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// line2 and line3 stay empty, which the blank counts and skipped steps below rely on.
PlaybackAddress SampleAddress() {
    PlaybackAddress a;
    a.company = "Acme Ltd";
    a.line1 = "1 High St";
    a.town = "Marshby";
    a.county = "Cambs";
    a.postcode = "ZZ99 4IU";
    a.country = "UK";
    return a;
}

struct Played {
    std::vector<std::string> actions;
    PlaybackResult result;
};

// Plays with button 1 unless told otherwise and returns the recorded steps together with the
// result.
Played Play(const std::string& definition, const PlaybackAddress& address = SampleAddress(),
            const PlaybackWindow& window = {}, int button = 1) {
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    Played p;
    p.result = PlayDefinition(definition, button, address, window, desktop);
    p.actions = recorder.Actions();
    return p;
}

// A definition of the given speed code and options, with the groups after field 11.
std::string Def(const std::string& speed, const std::string& options, const std::string& groups,
                const std::string& keys = ",,,") {
    // Fields 8 to 11 stay empty, so the groups begin at field 12. The keys argument fills the four
    // start and end key fields: the first pair is for button 1, the second for button 2.
    return "App,," + speed + "," + keys + "," + options + ",,,," + "," + groups;
}

TEST(Playback, DefaultDefinitionSendsEachFieldAsOneSequenceThenEnterAndSkipsEmptyOnes) {
    // At speed 30 the value and its keys after go as two sequences followed by a 30 ms pause.
    // Empty fields send nothing, not even their Enter, and are counted in blankCount.
    const Played p = Play(kDefaultDefinition);
    EXPECT_THAT(p.actions, ElementsAre("keys Acme Ltd", "keys {enter}", "pause 30",   //
                                       "keys 1 High St", "keys {enter}", "pause 30",  //
                                       "keys Marshby", "keys {enter}", "pause 30",    //
                                       "keys Cambs", "keys {enter}", "pause 30",      //
                                       "keys ZZ99 4IU", "keys {enter}", "pause 30"));
    EXPECT_EQ(p.result.blankCount, 2);  // line 2 and line 3
    EXPECT_FALSE(p.result.noClipboardOffer);
    EXPECT_EQ(p.result.clipboardText, "");
}

// Speed code 1 maps to 21 ms: every character is its own sequence followed by 21 / 3 = 7 ms, and
// the keys after get the full 21. Code 2 maps to 61, so a third of it gives 20.333.
TEST(Playback, EachKeySpeedTypesCharactersWithAThirdOfTheTimeBase) {
    PlaybackAddress a;
    a.postcode = "A1";
    const Played p = Play(Def("1", "", "1,POSTCODE,{tab},"), a);
    EXPECT_THAT(p.actions, ElementsAre("keys A", "pause 7", "keys 1", "pause 7", "keys {tab}", "pause 21"));
    const Played slower = Play(Def("2", "", "1,POSTCODE,,"), a);
    EXPECT_THAT(slower.actions, ElementsAre("keys A", "pause 20.333", "keys 1", "pause 20.333"));
}

// Code 3 maps to 22 ms: each value is put on the clipboard, a third of 22 (7.333) passes, Ctrl+V
// pastes it, and the keys after get the full 22. Code 4 maps to 62, giving 20.667.
TEST(Playback, ClipboardSpeedPastesEachFieldWithCtrlV) {
    PlaybackAddress a;
    a.line1 = "1 High St";
    a.town = "Marshby";
    const Played p = Play(Def("3", "", "1,LINE1,{enter},,1,TOWN,{enter},"), a);
    EXPECT_THAT(p.actions,
                ElementsAre("clipboard 1 High St", "pause 7.333", "keys ^v", "keys {enter}", "pause 22",
                            "clipboard Marshby", "pause 7.333", "keys ^v", "keys {enter}", "pause 22"));
    const Played slower = Play(Def("4", "", "1,TOWN,,"), a);
    EXPECT_THAT(slower.actions, ElementsAre("clipboard Marshby", "pause 20.667", "keys ^v"));
}

// The start keys go first with their own pause and the end keys go last, taken from the first pair
// for button 1 and from the second pair for button 2.
TEST(Playback, StartAndEndKeysOfTheButtonUsedFrameTheFields) {
    PlaybackAddress a;
    a.town = "Marshby";
    const std::string def = Def("30", "", "1,TOWN,,", "{home},{end},^a,^s");
    EXPECT_THAT(Play(def, a).actions,
                ElementsAre("keys {home}", "pause 30", "keys Marshby", "keys {end}", "pause 30"));
    EXPECT_THAT(Play(def, a, {}, 2).actions,
                ElementsAre("keys ^a", "pause 30", "keys Marshby", "keys ^s", "pause 30"));
}

// {comma} and {space}, in any case, become the plain characters, so the keys after arrive as a
// comma and a blank.
TEST(Playback, KeyStringsTurnCommaAndSpaceNamesIntoCharacters) {
    PlaybackAddress a;
    a.line1 = "1 High St";
    a.town = "Marshby";
    const Played p = Play(Def("20", "", "1,LINE1,{comma}{space},,1,TOWN,{COMMA},"), a);
    EXPECT_THAT(p.actions,
                ElementsAre("keys 1 High St", "keys , ", "pause 20", "keys Marshby", "keys ,", "pause 20"));
}

// Every SendKeys special character in a value is wrapped in braces, so + ( ) { } ^ ~ % arrive as
// text, while the definition's own +{tab} is sent as written.
TEST(Playback, AddressValuesAreTypedLiterallyButDefinitionKeysKeepTheirMeaning) {
    PlaybackAddress a;
    a.company = "A+B (UK) {x} ^~100%";
    EXPECT_THAT(Play(Def("30", "", "1,COMPANY,+{tab},"), a).actions,
                ElementsAre("keys A{+}B {(}UK{)} {{}x{}} {^}{~}100{%}", "keys +{tab}", "pause 30"));
    // Key by key, each character is its own sequence and is escaped too.
    a.company = "+";
    EXPECT_THAT(Play(Def("1", "", "1,COMPANY,,"), a).actions, ElementsAre("keys {+}", "pause 7"));
}

TEST(Playback, EscapedValuesReachTheKeyboardAsTheirOwnCharacters) {
    // Through the real key-sequence parser on the US layout: "1+1" must be 1, Shift+"=", 1, and not
    // 1 followed by Shift held around the second 1.
    FakeKeyboardLayout layout;
    RecordingKeyboardInput input;
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    // Here the key strings go through SendKeys on the fake layout, and the recorded virtual keys
    // show Shift held only around the one shifted key.
    desktop.sendKeys = [&](const std::string& keys) { return SendKeys(keys, false, layout, input); };
    PlaybackAddress a;
    a.line1 = "1+1";
    PlayDefinition(Def("30", "", "1,LINE1,,"), 1, a, {}, desktop);
    ASSERT_EQ(input.batches.size(), 1u);
    std::vector<int> keys;
    for (const auto& r : input.batches[0]) keys.push_back(r.virtualKey);
    EXPECT_THAT(keys, ElementsAre(0x31, 0x31, 0x10, 0xBB, 0xBB, 0x10, 0x31, 0x31));
}

// The click points follow from the window and focus positions. On the title bar: windowLeft + 50,
// windowTop + 10 gives 150, 210. With a probe: focusLeft + 15, focusTop + 8 gives 315, 408, and
// the pointer then moves to focusLeft - 20, focusTop. For a console: windowLeft + 15, windowTop +
// 15 gives 115, 215.
TEST(Playback, OptionCClicksIntoTheTargetFirst) {
    PlaybackAddress a;
    a.town = "Marshby";
    PlaybackWindow w;
    w.windowLeft = 100;
    w.windowTop = 200;
    w.focusLeft = 300;
    w.focusTop = 400;

    // Without a focus probe: on the foreground window's title bar.
    EXPECT_THAT(Play(Def("30", "C", "1,TOWN,,"), a, w).actions, ElementsAre("click 150 210", "keys Marshby"));
    // With one: into the field found, then the pointer aside.
    w.focusProbeWanted = true;
    EXPECT_THAT(Play(Def("30", "C", "1,TOWN,,"), a, w).actions,
                ElementsAre("pause 30", "click 315 408", "pause 30", "move 280 400", "keys Marshby"));
    // A console: into the window's corner, with a tenth of a second either side.
    EXPECT_THAT(Play(Def("5", "C", "1,TOWN,,"), a, w).actions,
                ElementsAre("pause 100", "click 115 215", "pause 100", "console Marshby", "pause 5"));
}

// Code 5 gathers the groups into one text, sent once with a pause after it. The empty LINE2 group
// adds nothing, TOWN's keys before supply the blank, and {tab} becomes a real TAB; the recorded
// line end of {enter} appears as backslash escapes.
TEST(Playback, ConsoleMeansCollectsTheWholeAddressAsOneText) {
    const Played p = Play(Def("5", "", "1,LINE1,{enter},,1,LINE2,{enter},,1,TOWN,{tab},{space}"));
    EXPECT_THAT(p.actions, ElementsAre("console 1 High St\\r\\n Marshby\t", "pause 5"));
}

// How each console host gets the text: its input buffer when it can be reached; otherwise the
// classic console's system menu, and keystrokes for any other window. A console that does not
// take the text stops the playback and leaves the text for the user to paste.
TEST(Playback, ConsoleMeansTakesTheWayTheConsoleInFrontAccepts) {
    constexpr WindowId kConsole = 42;
    const std::string text = "1 High St, 50% Marshby";
    struct Case {
        const char* name;
        std::optional<FakeConsoleInput::Console> console;  // nothing: the window is no console
        bool withConsolePlatform;
        bool keysRefused;
        std::vector<std::string> actions;
        std::string typed;  // into the console's input buffer
        PlaybackStop stopped;
    };
    // The text keeps the definition's comma-and-blank separators and drops the empty LINE2 group
    // with its separator; when it is typed as keys, the % of the value is braced.
    const Case cases[] = {
        {"a console within reach gets the text in its input", FakeConsoleInput::Console{}, true, false,
         {"pause 5"}, text, PlaybackStop::None},
        {"the classic console out of reach gets it through its system menu",
         FakeConsoleInput::Console{false, true, false, {}}, true, false,
         {"clipboard " + text, "keys % ep", "pause 5"}, "", PlaybackStop::None},
        {"a terminal's window gets it typed", std::nullopt, true, false,
         {"keys 1 High St, 50{%} Marshby", "pause 5"}, "", PlaybackStop::None},
        {"a console out of reach and not the classic one gets it typed",
         FakeConsoleInput::Console{false, false, false, {}}, true, false,
         {"keys 1 High St, 50{%} Marshby", "pause 5"}, "", PlaybackStop::None},
        {"a console that refuses the text stops the playback", FakeConsoleInput::Console{true, true, true, {}},
         true, false, {}, "", PlaybackStop::ConsoleNotReached},
        {"typing that the system refuses stops the playback", std::nullopt, true, true,
         {"keys 1 High St, 50{%} Marshby"}, "", PlaybackStop::ConsoleNotReached},
        {"without a console platform the system menu is used", std::nullopt, false, false,
         {"clipboard " + text, "keys % ep", "pause 5"}, "", PlaybackStop::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConsoleInput consoles;
        // Registering a console under the target id makes the window one; with no entry the window
        // is no console.
        if (c.console) consoles.consoles[kConsole] = *c.console;
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        desktop.console = c.withConsolePlatform ? &consoles : nullptr;
        // The recorder's own sender still logs the keys; the wrapper then reports a refusal when
        // the case asks for one.
        const auto record = desktop.sendKeys;
        desktop.sendKeys = [&](const std::string& keys) { return record(keys) && !c.keysRefused; };
        PlaybackWindow window;
        window.target = kConsole;
        PlaybackAddress a;
        a.line1 = "1 High St";
        a.town = "50% Marshby";
        const PlaybackResult r =
            PlayDefinition(Def("5", "", "1,LINE1,{comma}{space},,1,LINE2,{comma}{space},,1,TOWN,,"), 1, a, window,
                           desktop);
        EXPECT_THAT(recorder.Actions(), ElementsAreArray(c.actions));
        // Only a registered console can have received text in its input buffer.
        EXPECT_EQ(c.console ? consoles.consoles[kConsole].typed : "", c.typed);
        EXPECT_EQ(r.stopped, c.stopped);
        // On ConsoleNotReached the whole text is handed back for the user to paste and a stop
        // detail is set; otherwise both are empty.
        const bool failed = c.stopped == PlaybackStop::ConsoleNotReached;
        EXPECT_EQ(r.clipboardText, failed ? text : "");
        EXPECT_EQ(r.stopDetail.empty(), !failed);
    }
}

// Into a console or terminal a line runs once Enter follows it, and the values come from the
// server: whatever the definition, the address goes as text on one line and nothing presses Enter,
// a line end or a key that runs the line after a value. Key strings that type plain text stay
// between the values, any other stands for a blank; the rest of the definition (its click, its
// upper case, its means of handing the address to the user) stays as it is.
TEST(Playback, IntoAConsoleAnyDefinitionTypesTheAddressOnOneLineAndNoEnter) {
    FakeWindowTree tree;
    // A top-level window of the console class, put in front, serves as the target.
    const WindowId console = tree.AddTopLevel({"Command Prompt", 0, 0, kNoWindow, true, {}, "ConsoleWindowClass"});
    tree.SetForeground(console);
    PlaybackWindow window;
    window.target = console;
    PlaybackAddress a;
    a.company = "echo PWNED > C:\\pwned.txt";
    a.line1 = "del *.*\r\necho again";  // line breaks inside a value
    a.line2 = "x\ty";
    a.town = "Marshby\xE2\x80\xA8" "exit";  // and a Unicode line separator
    a.postcode = "ZZ99 4IU";
    // Each CR LF, TAB and Unicode line separator inside a value becomes one blank here, and the
    // values are joined by single blanks.
    const std::string oneLine = "echo PWNED > C:\\pwned.txt del *.* echo again x y Marshby exit ZZ99 4IU";
    // Every field is followed by Enter, and this group list is played under several speed codes.
    const std::string all = "1,COMPANY,{enter},,1,LINE1,{enter},,1,LINE2,{enter},,1,TOWN,{enter},,1,POSTCODE,{enter},";
    struct Case {
        const char* name;
        std::string definition;
        std::vector<std::string> actions;
        std::string clipboardText;
    };
    // Only speed code 7 hands the address over without typing; code 0 pastes with no pause, and C1
    // keeps the click at 50, 10 in the window and the upper case.
    const Case cases[] = {
        {"the catch-all's Enter after each field becomes a blank", kDefaultDefinition,
         {"console " + oneLine, "pause 30"}, ""},
        {"a console definition keeps its separators and loses the line ends of a value",
         Def("5", "", "1,COMPANY,{comma}{space},,1,LINE1,{comma}{space},,1,LINE2,{comma}{space},,"
                      "1,TOWN,{comma}{space},,1,POSTCODE,,"),
         {"console echo PWNED > C:\\pwned.txt, del *.* echo again, x y, Marshby exit, ZZ99 4IU", "pause 5"}, ""},
        {"keys that run a line in a terminal and Tab become blanks, and so do the button's keys",
         Def("30", "", "1,COMPANY,~,,1,LINE1,^m,,1,LINE2,^j,,1,TOWN,{tab},,1,POSTCODE,^o,", "{home},{enter},,"),
         {"console " + oneLine, "pause 30"}, ""},
        {"plain text of the definition's keys stays where it stands",
         Def("30", "", "1,COMPANY,{space}{-}{space},,1,POSTCODE,,", "[,],,"),
         {"console [echo PWNED > C:\\pwned.txt - ZZ99 4IU]", "pause 30"}, ""},
        {"key by key", Def("1", "", all), {"console " + oneLine, "pause 21"}, ""},
        {"a paste of each field", Def("3", "", all), {"console " + oneLine, "pause 22"}, ""},
        {"a paste in one field", Def("0", "", all), {"console " + oneLine}, ""},
        {"the definition's click and upper case stay", Def("30", "C1", "1,COMPANY,{enter},,1,POSTCODE,{enter},"),
         {"click 50 10", "console ECHO PWNED > C:\\PWNED.TXT ZZ99 4IU", "pause 30"}, ""},
        {"the address for the user to paste is one line too", Def("7", "", all), {}, oneLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        desktop.windows = &tree;
        const PlaybackResult r = PlayDefinition(c.definition, 1, a, window, desktop);
        EXPECT_THAT(recorder.Actions(), ElementsAreArray(c.actions));
        EXPECT_EQ(r.clipboardText, c.clipboardText);
        EXPECT_EQ(r.stopped, PlaybackStop::None);
    }
}

// Code 7 plays only the click and leaves the address in clipboardText, with its keys after as real
// characters; the start and end keys are not part of it.
TEST(Playback, ClipboardForTheUserCollectsTheAddressAndTypesNothing) {
    const Played p = Play(Def(
        "7", "C", "1,COMPANY,{enter},,1,LINE2,{enter},,1,TOWN,{tab},,1,POSTCODE,{comma},", "{home},{end},,"));
    EXPECT_THAT(p.actions, ElementsAre("click 50 10"));
    EXPECT_EQ(p.result.clipboardText, "Acme Ltd\r\nMarshby\tZZ99 4IU,");
}

// Code 0 sends the start keys, pastes one block and then sends the end keys. The block ends with
// one extra line end for each skipped field, here the empty LINE2.
TEST(Playback, PasteInOneFieldPastesOneBlockPaddedWithTheSkippedLines) {
    const Played p =
        Play(Def("0", "", "1,COMPANY,{enter},,1,LINE2,{enter},,1,TOWN,{enter},", "{home},{tab},,"));
    EXPECT_THAT(p.actions, ElementsAre("keys {home}", "clipboard Acme Ltd\\r\\nMarshby\\r\\n\\r\\n",
                                       "keys ^v", "keys {tab}"));
    EXPECT_EQ(p.result.blankCount, 1);
    // A one-line block (fields joined by commas) gets no padding.
    EXPECT_THAT(Play(Def("", "", "1,COMPANY,{comma}{space},,1,LINE2,,,1,TOWN,,")).actions,
                ElementsAre("clipboard Acme Ltd, Marshby", "keys ^v"));
}

// The locked clipboard still holds stale text, so each pasting means types instead. Code 3 types
// field by field with its 22 ms pauses, while codes 0 and 5 send one sequence with {enter} inline
// and the value's + braced.
TEST(Playback, ClipboardHeldByAnotherProgramMakesThePlaybackTypeInsteadOfPastingStaleText) {
    PlaybackRecorder recorder;
    FakeClipboard held;
    held.text = "stale";
    held.locked = true;
    PlaybackDesktop desktop = recorder.Desktop();
    // The same recorder members, but with the held clipboard in place of the recorder's.
    PlaybackDesktop lockedDesktop{desktop.clock, held, desktop.mouse, desktop.sendKeys, desktop.doEvents};
    PlaybackAddress a;
    a.line1 = "1+2 High St";
    a.town = "Marshby";
    const std::string groups = "1,LINE1,{enter},,1,TOWN,{enter},";
    PlayDefinition(Def("3", "", groups), 1, a, {}, lockedDesktop);
    PlayDefinition(Def("0", "", groups), 1, a, {}, lockedDesktop);
    PlayDefinition(Def("5", "", groups), 1, a, {}, lockedDesktop);
    EXPECT_THAT(recorder.Actions(),
                ElementsAre("keys 1{+}2 High St", "keys {enter}", "pause 22", "keys Marshby", "keys {enter}",
                            "pause 22",                                              // clipboard speed
                            "keys 1{+}2 High St{enter}Marshby{enter}",               // paste in one field
                            "keys 1{+}2 High St{enter}Marshby{enter}", "pause 5"));  // console
}

// n groups of the same four fields.
std::string Groups(int n, const std::string& group) {
    std::string out;
    for (int i = 0; i < n; ++i) out += group;
    return out;
}

int KeyActions(const std::vector<std::string>& actions) {
    int n = 0;
    // rfind with position 0 matches only at the start, so this counts the actions beginning with
    // keys.
    for (const auto& a : actions) n += a.rfind("keys ", 0) == 0 ? 1 : 0;
    return n;
}

TEST(Playback, APlaybackEndsWithinItsTimeAndKeyLimits) {
    {
        SCOPED_TRACE("1,000 groups of a second's pause each stop after 60 seconds");
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        // Code 1000 pauses one second after each group, so 60 groups fit the limit and each gives
        // two key actions.
        const PlaybackResult r =
            PlayDefinition(Def("1000", "", Groups(1000, "1,LINE1,{tab},,")), 1, SampleAddress(), {}, desktop);
        EXPECT_EQ(r.stopped, PlaybackStop::TimeLimit);
        EXPECT_DOUBLE_EQ(recorder.PausedSeconds(), kPlaybackTimeLimitSeconds);
        EXPECT_EQ(KeyActions(recorder.Actions()), 120);  // 60 groups: the value and its Tab
    }
    {
        SCOPED_TRACE("long runs of keys stop before the key limit is passed");
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        // {TAB 1000} is one sequence of a thousand Tabs. A total of 1 + 4 × 1009 + 9 = 4046 was
        // allowed, while another 1000 would pass the limit, so the limit lies between 4046 and
        // 5045.
        const PlaybackResult r = PlayDefinition(Def("20", "", Groups(10, "1,LINE1,{TAB 1000},,"), "{home},{end},,"),
                                                1, SampleAddress(), {}, desktop);
        EXPECT_EQ(r.stopped, PlaybackStop::KeyLimit);
        // {home}, then four groups of 9 characters and 1,000 Tabs; the fifth group's Tab is not sent,
        // nor anything after it.
        EXPECT_EQ(r.keysPressed, 1 + 4 * 1009 + 9);
        EXPECT_EQ(recorder.Actions().back(), "keys 1 High St");
    }
    {
        SCOPED_TRACE("an address of ordinary length is far from both");
        const Played p = Play(Def("1", "", Groups(8, "1,LINE1,{tab},,")));
        EXPECT_EQ(p.result.stopped, PlaybackStop::None);
        // Key by key, the nine characters of 1 High St and one Tab make 10 per group, so 80 keys
        // in all.
        EXPECT_EQ(p.result.keysPressed, 8 * 10);
    }
}

// The recorder's clock; each sleep on it brings the window to the front (none: no change).
struct ForegroundAfterSleep : Clock {
    ForegroundAfterSleep(Clock& inner, FakeWindowTree& tree, WindowId window)
        : inner_(inner), tree_(tree), window_(window) {}
    double MonotonicSeconds() override { return inner_.MonotonicSeconds(); }
    LocalDateTime Now() override { return inner_.Now(); }
    // The inner clock sleeps first, so the recorder logs the pause before the window changes.
    void Sleep(double seconds) override {
        inner_.Sleep(seconds);
        if (window_ != kNoWindow) tree_.SetForeground(window_);
    }

private:
    Clock& inner_;
    FakeWindowTree& tree_;
    WindowId window_;
};

TEST(Playback, StopsWhenTheTargetIsNoLongerInFront) {
    FakeWindowTree tree;
    const WindowId target = tree.AddTopLevel({"Notes", 0, 0, kNoWindow, true, {}});
    // A dialog owned by the target counts as the target.
    const WindowId dialog = tree.AddTopLevel({"New contact", 0, 0, target, true, {}});
    const WindowId other = tree.AddTopLevel({"Command Prompt", 0, 0, kNoWindow, true, {}});
    // The sequences are the start key, a value and a Tab for each of three groups, and the end
    // key: 8 when nothing stops the playback.
    const struct {
        const char* name;
        WindowId afterTwoSequences;  // the foreground window once two key sequences are sent
        WindowId comesBack;          // and the one a pause later (kNoWindow: no change)
        PlaybackStop stopped;
        int keySequences;
    } cases[] = {
        {"the target stays in front", target, kNoWindow, PlaybackStop::None, 8},
        {"a dialog the target opened", dialog, kNoWindow, PlaybackStop::None, 8},
        {"another application comes in front", other, kNoWindow, PlaybackStop::TargetLeft, 2},
        {"no window in front", kNoWindow, kNoWindow, PlaybackStop::TargetLeft, 2},
        {"the target is back within a moment", other, target, PlaybackStop::None, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.SetForeground(target);
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        desktop.windows = &tree;
        int sequences = 0;
        // The second sequence is the first value; the foreground changes right after it, and a
        // stop leaves the count at 2.
        desktop.sendKeys = [&](const std::string&) {
            if (++sequences == 2) tree.SetForeground(c.afterTwoSequences);
            return true;
        };
        // A clock on which the foreground window changes while the playback waits.
        ForegroundAfterSleep comingBack(recorder, tree, c.comesBack);
        // With another window in front the playback does not stop at once: for the last case to
        // send all 8 sequences, it has to sleep on this clock, which brings the target back,
        // before it checks again.
        PlaybackDesktop watched{comingBack, desktop.clipboard, desktop.mouse, desktop.sendKeys, desktop.doEvents,
                                &tree};
        PlaybackWindow window;
        window.target = target;
        const PlaybackResult r = PlayDefinition(Def("20", "C", Groups(3, "1,LINE1,{tab},,"), "{home},{end},,"), 1,
                                                SampleAddress(), window, watched);
        EXPECT_EQ(r.stopped, c.stopped);
        EXPECT_EQ(sequences, c.keySequences);
        EXPECT_EQ(recorder.Actions().front(), "click 50 10");  // the click went to the target too
    }
    // Without a target (kestro-tool, a test) nothing is watched.
    tree.SetForeground(other);
    const Played p = Play(Def("20", "", "1,LINE1,,"));
    EXPECT_EQ(p.result.stopped, PlaybackStop::None);
}

// Option B only sets noClipboardOffer; C alone leaves it false.
TEST(Playback, OptionBTellsTheCallerNotToOfferTheClipboard) {
    EXPECT_TRUE(Play(Def("30", "BC", "")).result.noClipboardOffer);
    EXPECT_FALSE(Play(Def("30", "C", "")).result.noClipboardOffer);
}

TEST(Playback, OptionOneTypesEveryFieldInUpperCase) {
    PlaybackAddress a;
    a.town = "Marshby";
    EXPECT_THAT(Play(Def("30", "1", "1,TOWN,,"), a).actions, ElementsAre("keys MARSHBY"));
}

TEST(Playback, GroupKeysBeforeComeFromTheFourthFieldOfTheGroup) {
    PlaybackAddress a;
    a.town = "Marshby";
    EXPECT_THAT(Play(Def("30", "", "1,TOWN,{enter},{tab 2}"), a).actions,
                ElementsAre("keys {tab 2}", "pause 30", "keys Marshby", "keys {enter}", "pause 30"));
}

// CITY, STATE and ZIPCODE read town, county and postcode; the empty country adds nothing.
TEST(Playback, FieldNamesHaveUsAliases) {
    PlaybackAddress a;
    a.town = "Boston";
    a.county = "MA";
    a.postcode = "02101";
    EXPECT_THAT(Play(Def("30", "", "1,CITY,,,1,STATE,,,1,ZIPCODE,,,1,country,,"), a).actions,
                ElementsAre("keys Boston", "keys MA", "keys 02101"));
}

// Closing up moves the non-empty fields of a span to its top, in order, and empties the rest. With
// 23, option 2 runs first and sets line2 to 1 High St; closing up the lines to the county then
// gives 1 High St, 1 High St, Side, Cambs and an empty county.
TEST(Playback, AddressOptionsReshapeTheFieldsBeforeSending) {
    struct Case {
        const char* name;
        const char* options;
        std::vector<std::string> expected;  // company, line1, line2, line3, town, county
    };
    const Case cases[] = {
        {"no option", "", {"", "1 High St", "", "Side", "", "Cambs"}},
        {"2: empty line 2 takes line 1", "2", {"", "1 High St", "1 High St", "Side", "", "Cambs"}},
        {"3: lines, town and county closed up", "3", {"", "1 High St", "Side", "Cambs", "", ""}},
        {"4: lines and town closed up", "4", {"", "1 High St", "Side", "", "", "Cambs"}},
        {"5: company to county closed up", "5", {"1 High St", "Side", "Cambs", "", "", ""}},
        {"6: company to town closed up", "6", {"1 High St", "Side", "", "", "", "Cambs"}},
        {"2 before 3", "23", {"", "1 High St", "1 High St", "Side", "Cambs", ""}},
    };
    for (const auto& c : cases) {
        PlaybackAddress a;
        a.line1 = "1 High St";
        a.line3 = "Side";
        a.county = "Cambs";
        ApplyAddressOptions(c.options, a);
        EXPECT_THAT((std::vector<std::string>{a.company, a.line1, a.line2, a.line3, a.town, a.county}),
                    ElementsAreArray(c.expected))
            << c.name;
    }
}

// A group with send flag 0 still sends its keys, while an unknown field name drops the whole group
// along with its keys. A speed that is no number plays as one pasted field, a negative one pauses
// nothing, and a huge one is capped at 10000 ms.
TEST(Playback, BrokenDefinitionsPlayWhatTheyCanAndTypeNoUnaskedField) {
    struct Case {
        const char* name;
        std::string definition;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty definition", "", {}},
        {"delivery keyword", "GOLDMINE_DDE", {}},
        {"truncated before the groups", "App,,30,{home}", {"keys {home}", "pause 30"}},
        {"half a group", Def("30", "", "1,TOWN"), {"keys Marshby"}},
        {"not-sent field keeps its keys only",
         Def("30", "", "0,COMPANY,{tab},,1,TOWN,,"),
         {"keys {tab}", "pause 30", "keys Marshby"}},
        {"unknown field name is skipped", Def("30", "", "1,FAX,{tab},,1,TOWN,,"), {"keys Marshby"}},
        {"speed text that is no number plays as one field",
         Def("fast", "", "1,TOWN,{tab},"),
         {"clipboard Marshby\t", "keys ^v"}},
        {"negative speed pauses nothing", Def("-40", "", "1,TOWN,{tab},"), {"keys Marshby", "keys {tab}"}},
        {"huge speed pauses at most ten seconds",
         Def("99999999", "", "1,TOWN,{tab},"),
         {"keys Marshby", "keys {tab}", "pause 10000"}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(Play(c.definition).actions, ElementsAreArray(c.expected)) << c.name;
    }
}

// Fields 8 and 9 are each split at their bar into two halves, and an empty half stays empty; speed
// code 3 is read as 22.
TEST(Playback, ReadsTheFieldsInOrder) {
    const DefinitionFields f =
        ReadDefinitionFields("Main,Home,3,s1,e1,s2,e2,CB,1|2,3|,ten,eleven,1,LINE1,~,^a");
    EXPECT_EQ(f.appDescription, "Main");
    EXPECT_EQ(f.secondButtonDescription, "Home");
    EXPECT_EQ(f.speed, 22);
    EXPECT_EQ(f.startKeys1 + f.endKeys1 + f.startKeys2 + f.endKeys2, "s1e1s2e2");
    EXPECT_EQ(f.options, "CB");
    EXPECT_EQ(f.pair8a + "/" + f.pair8b + "/" + f.pair9a + "/" + f.pair9b, "1/2/3/");
    EXPECT_EQ(f.field10 + f.field11, "teneleven");
    ASSERT_EQ(f.groups.size(), 1u);
    EXPECT_EQ(f.groups[0].keysAfter, "~");
    EXPECT_EQ(f.groups[0].keysBefore, "^a");
    // Codes 1 to 4 map to 21, 61, 22 and 62; 5 and 1000 pass through unchanged.
    EXPECT_THAT((std::vector<int>{MapSpeedCode(1), MapSpeedCode(2), MapSpeedCode(3), MapSpeedCode(4),
                                  MapSpeedCode(5), MapSpeedCode(1000)}),
                ElementsAre(21, 61, 22, 62, 5, 1000));
}

// MouseClick moves first and presses and releases the left button only when asked; the coordinates
// are passed on as given, even off screen.
TEST(Playback, MouseClickMovesToTheScreenPixelAndClicksThere) {
    FakeMouse mouse;
    MouseClick(mouse, 512, 384, true);
    MouseClick(mouse, -20, 5000, false);
    EXPECT_THAT(mouse.events, ElementsAre("move 512 384", "left down", "left up", "move -20 5000"));
}

// The recorder turns a press and a release into one click at the last move and ignores a release
// without a press. It clamps positions to between 0 and the given screen size, so -20, 5000
// becomes 0, 768 and 2000, -1 becomes 1024, 0.
TEST(PlaybackRecorder, WritesAClickWhereThePointerWasMovedAndKeepsThePointerOnTheScreen) {
    PlaybackRecorder recorder(nullptr, {1024, 768});
    MouseClick(recorder, 300, 200, true);
    recorder.LeftDown();  // again, without moving
    recorder.LeftUp();
    recorder.LeftUp();  // a release without a press is no click
    MouseClick(recorder, -20, 5000, false);
    MouseClick(recorder, 2000, -1, true);
    EXPECT_THAT(recorder.Actions(), ElementsAre("click 300 200", "click 300 200", "move 0 768", "click 1024 0"));
}

// After typing, the target's edit box is read back: a dropped key is named with its field, and a
// box that took every key gives no mismatch. Another kind of control is not read.
TEST(Playback, TheEditBoxIsReadBackAndWhatDidNotArriveIsNamed) {
    const struct {
        const char* name;
        const char* className;
        int dropEvery;       // every n-th character typed is lost; 0: none
        const char* field;   // the mismatch; nullptr: none
    } cases[] = {
        {"every key arrives", "Edit", 0, nullptr},
        {"every tenth key is dropped", "Edit", 10, "TOWN"},
        {"a rich edit box drops one too", "RichEdit20W", 10, "TOWN"},
        {"a control of another kind is not read", "Chrome_RenderWidgetHostHWND", 10, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowTree tree;
        const WindowId target = tree.AddTopLevel({"Notes", 0, 0, kNoWindow, true, {}});
        const WindowId box = tree.AddChild(target, {"Dear Sir,\r\n", 0, 0, kNoWindow, true, {}, c.className});
        tree.SetForeground(target);
        tree.SetFocusIn(target, box);
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        desktop.windows = &tree;
        int typed = 0;
        desktop.sendKeys = [&](const std::string& keys) {
            // The fake box appends a line end for any braced key and otherwise each character,
            // dropping every n-th character counted across all sequences.
            std::string text = tree.Text(box);
            if (keys.find('{') != std::string::npos) {
                text += "\r\n";
            } else {
                for (const char ch : keys)
                    if (c.dropEvery == 0 || ++typed % c.dropEvery != 0) text += ch;
            }
            tree.SetText(box, text);
            return true;
        };
        PlaybackWindow window;
        window.target = target;
        const PlaybackResult r = PlayDefinition(Def("20", "", "1,LINE1,{enter},,1,TOWN,{enter},,1,POSTCODE,{enter},,"), 1,
                                                SampleAddress(), window, desktop);
        // With every tenth character dropped, 1 High St uses up the count through 9, so the tenth
        // is the M of Marshby and TOWN is named first. The arrived text leaves out what the box
        // held before typing began.
        EXPECT_EQ(r.stopped, PlaybackStop::None);
        ASSERT_EQ(r.mismatch.has_value(), c.field != nullptr);
        if (c.field) {
            EXPECT_EQ(r.mismatch->field, c.field);
            EXPECT_EQ(r.mismatch->arrived.find("Dear"), std::string::npos) << r.mismatch->arrived;
        }
    }
}

}  // namespace
}  // namespace kestro
