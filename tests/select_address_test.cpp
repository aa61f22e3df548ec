/*
 * Tests SelectAddress, which takes the selected row of the lookup window, fetches its record and
 * hands it to one delivery route. The fixture wires fakes into a SelectionServices: a
 * ScriptedFetcher replays one reply, and a single Calls object stands in for the CRM link, the
 * playback and the window calls, logging each call as one line in order. Each test sets options,
 * definitions and window state, calls Select, and then checks the log, the address boxes, the
 * clipboard and the request address. Because a second delivery of the same row returns SameRow,
 * loops reset LastDeliveredRow to -1 before every repeat. SelectWithPlayback swaps in the real
 * DefinitionPlayback, driven by a PlaybackRecorder desktop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/fake_services.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/text_case.h"
#include "delivery/returned_data.h"
#include "delivery/select_address.h"
#include "interfacing/key_strings.h"
#include "interfacing/playback_recorder.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_console_input.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"
#include "platform/fake/fake_window_tree.h"
#include "server/request_address.h"

namespace kestro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Keeps every address asked for, so tests can check the request text and whether any fetch
// happened at all.
class ScriptedFetcher : public RecordFetcher {
public:
    std::optional<std::string> Fetch(const std::string& address) override {
        addresses.push_back(address);
        return reply;
    }
    std::optional<std::string> reply;  // nothing: no reply came
    std::vector<std::string> addresses;
};

// Every route and window call as one line, in order.
struct Calls : CrmLink, AddressPlayback, SelectionUi {
    std::vector<std::string> log;
    // Returned from each Play call; tests set it to choose what the selection leaves on the
    // clipboard afterwards.
    PlaybackOutcome outcome;
    // Holds the last record given to a CRM route or to Play. It stays default-constructed when no
    // route gets a record, so an empty organisation shows that nothing was typed.
    AddressRecord delivered;
    std::vector<CopyWindowState> copyWindows;
    std::vector<ClipboardNotice> notices;
    std::vector<std::string> messages;

    // All three CRM sends log "<route> <button>" through Crm, so the button number passed to
    // Select shows up in the log, as in "goldmine 2".
    void SendToMaximiser(AddressRecord& a, int b) override { Crm("maximiser", a, b); }
    void SendToGoldmine(AddressRecord& a, int b) override { Crm("goldmine", a, b); }
    void SendToACT(AddressRecord& a, int b) override { Crm("act", a, b); }
    // The " us" and " upper" suffixes let a log comparison show whether ZIP mode or the
    // all-upper-case marker reached the playback.
    PlaybackOutcome Play(int pasteButton, const AddressRecord& a, bool us, bool allUpperCase) override {
        delivered = a;
        log.push_back("play " + std::to_string(pasteButton) + (us ? " us" : "") + (allUpperCase ? " upper" : ""));
        return outcome;
    }
    // The logged id is the definition's id; tests look for "upload 7" because the fixture's
    // definition id is 7.
    void SendToServerIfNeedBe(long id) override { log.push_back("upload " + std::to_string(id)); }
    // A stop caused by a window switch hides while keeping the typed text, and that logs
    // differently from a normal hide.
    void HideMeNow(bool keepText) override { log.push_back(keepText ? "hide keeping text" : "hide"); }
    void EndTips() override { log.push_back("end tips"); }
    void ShowTopMessage(const std::string& text, const std::string&) override {
        messages.push_back(text);
        log.push_back("message");
    }
    void ShowCopyWindow(const CopyWindowState& w) override {
        copyWindows.push_back(w);
        log.push_back("copy window");
    }
    void ShowClipboardNotice(const ClipboardNotice& n) override {
        notices.push_back(n);
        log.push_back("notice");
    }
    void HideMainWindow() override { log.push_back("hide main"); }
    void ResetAdvancedSearch() override { log.push_back("reset advanced"); }

    void Crm(const std::string& name, const AddressRecord& a, int button) {
        delivered = a;
        log.push_back(name + " " + std::to_string(button));
    }
};

// One confirmed record. Its organisation, line1 and town are what the route tests look for. The
// PZ_ values appear in the stored fields only when ExtraDataFlag is set.
constexpr const char* kUkReply =
    "<Confirm>Yes</Confirm><record><organisation>Acme Ltd</organisation><line1>1 High St</line1>"
    "<line2>Northgate</line2><line3></line3><town>Marshby</town><county>Cambs</county>"
    "<postcode>CB1 2AB</postcode><country>England</country><PZ_mailsort>12345</PZ_mailsort>"
    "<PZ_GeoDistanceToHomePostcode>7.5</PZ_GeoDistanceToHomePostcode></record>";

// FakeServices supplies state, files, registry, clock, system and services. The members below are
// built from those.
class SelectAddressTest : public ::testing::Test, protected FakeServices {
protected:
    // With these defaults a plain Select() delivers row 0 (id "id-0") through playback. The log
    // then reads hide, end tips, hide main, play 1, upload 7, reset advanced.
    SelectAddressTest() {
        state.InstallPath = "C:\\Kestro";
        // The request tests expect every address to start with this base.
        addresses.UseOnly("http://server/kestro");
        identity.COID = 4711;
        identity.CO_Password = "secret";
        options.Country_UK = "UK";
        // With "YES" the country from the record is kept. Tests that set "NO" see the country box
        // become "UK".
        options.Country_US = "YES";
        definitions.CurrentDefinition = "Notes,,20,,,,,,,,,,1,TOWN,{enter},";
        definitions.AppDescription = "Notes";
        definitions.SecondButtonDescription = "Notes 2";
        definitions.CurrentDefID = 7;
        // The running-apps lambda below returns "notes|mail", which matches this list apart from
        // case, and selections with it are delivered. The window-switch test changes the lambda's
        // list so that the guard stops.
        activation.RunningAppsAtActivation = "NOTES|MAIL";
        activation.ClipboardAtActivation = "before";
        window.txtFind = "CB1 2AB";
        window.lstItems = {"1 High St Marshby", "2 High St Marshby"};
        window.RecordIds.Set(0, "id-0");
        window.RecordIds.Set(1, "id-1");
        window.SelectedRow = 0;
        fetcher.reply = kUkReply;
    }

    // An empty recordId makes the request use the id stored for the selected row. A non-empty one
    // is sent as given, and the same-row test shows that it bypasses the same-row check.
    SelectionResult Select(int pasteButton = 1, const std::string& recordId = "") {
        return SelectAddress(s, window, pasteButton, recordId);
    }
    // Debug lines land in this file only when state.DebugLogOn is set.
    std::string DebugLog() const { return files.Get("C:\\Kestro\\debugLog1.log"); }

    // The selection with the real playback of the matched definition, recording what it sends.
    SelectionResult SelectWithPlayback(PlaybackDesktop& desktop, const PlaybackWindow& playbackWindow = {}) {
        // Besides the fixture's definitions and desktop, the playback gets a default
        // WindowInformation and nullptr.
        const WindowInformation info;
        DefinitionPlayback playback(definitions, desktop, playbackWindow, info, nullptr);
        // Identical to s except for the playback slot, so the route choice, the clipboard handling
        // and the window calls behave as in Select, while the keys go to the recorder.
        SelectionServices withPlayback{services, options, identity, definitions, activation, addresses, clipboard,
                                       fetcher,  calls,   playback, calls,       s.runningApps};
        return SelectAddress(withPlayback, window, 1, "");
    }

    // These are declared before s, so each is constructed before s binds to it.
    ProgramIdentityClass options{services};
    IdentityClass identity{services};
    InterfaceDefClass definitions{services};
    ActivationState activation;
    ServerAddresses addresses;
    FakeClipboard clipboard;
    ScriptedFetcher fetcher;
    Calls calls;
    // Read through the lambda at the moment of each selection, so a test can change it after
    // construction.
    std::string runningApps = "notes|mail";
    SelectionServices s{services, options, identity, definitions, activation, addresses, clipboard,
                        fetcher,  calls,   calls,    calls,       [this] { return runningApps; }};
    LookupWindowState window;
};

// The route is picked from UseClipboard and then from the exact definition keyword. With any other
// text, such as lower-case "act_dde", the definition is played as keystrokes.
TEST_F(SelectAddressTest, EachRouteGetsTheFetchedAddress) {
    const struct {
        const char* name;
        const char* useClipboard;
        const char* definition;
        std::vector<std::string> calls;
    } cases[] = {
        {"clipboard mode whatever the definition", "1", "GOLDMINE_DDE",
         {"hide", "end tips", "copy window", "reset advanced"}},
        {"maximiser", "0", "MAXIMISER_DDE", {"hide", "end tips", "maximiser 2", "reset advanced"}},
        {"goldmine", "0", "GOLDMINE_DDE", {"hide", "end tips", "goldmine 2", "reset advanced"}},
        {"act", "0", "ACT_DDE", {"hide", "end tips", "act 2", "reset advanced"}},
        {"keywords are case-sensitive: playback", "0", "act_dde",
         {"hide", "end tips", "hide main", "play 2", "upload 7", "reset advanced"}},
        {"command hand-over", "0", "COMOBJECT", {"hide", "end tips", "reset advanced"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Calls and LastDeliveredRow -1 make every case a new delivery of row 0, with
        // nothing left over from the previous case in the log.
        calls = Calls();
        window.LastDeliveredRow = -1;
        options.UseClipboard = c.useClipboard;
        definitions.CurrentDefinition = c.definition;
        // Button 2 is passed so the log proves the button reaches the route, as in "act 2" and
        // "play 2".
        EXPECT_EQ(Select(2), SelectionResult::Delivered);
        EXPECT_EQ(calls.log, c.calls);
        EXPECT_EQ(window.AddressBoxes.line1, "1 High St");
        EXPECT_EQ(window.AddressBoxes.country, "England");
        // The clipboard route shows "copy window" third, and the command hand-over shows "reset
        // advanced" third. Neither gives a record to Calls, so delivered is left unchecked for
        // them.
        if (calls.log[2] != "copy window" && calls.log[2] != "reset advanced") {
            EXPECT_EQ(calls.delivered.town, "Marshby");
        }
    }
}

// Each control character from the server, including CR, LF, tab and DEL, becomes one blank. For
// example, "A", three control characters and "Ltd" turn into "A   Ltd". The boxes are checked in
// both modes.
TEST_F(SelectAddressTest, ControlCharactersFromTheServerReachNoRouteAsKeys) {
    fetcher.reply = std::string("<Confirm>Yes</Confirm><record><organisation>A\x01\x18\rLtd</organisation>"
                                "<line1>1 High St\n</line1><line2>\tNorth</line2><town>Marshby\x7f</town>"
                                "<postcode>CB1 2AB</postcode></record>");
    for (const char* useClipboard : {"0", "1"}) {
        SCOPED_TRACE(useClipboard);
        calls = Calls();
        window.LastDeliveredRow = -1;
        options.UseClipboard = useClipboard;
        EXPECT_EQ(Select(1), SelectionResult::Delivered);
        EXPECT_EQ(window.AddressBoxes.organisation, "A   Ltd");
        EXPECT_EQ(window.AddressBoxes.line1, "1 High St ");
        EXPECT_EQ(window.AddressBoxes.line2, " North");
        EXPECT_EQ(window.AddressBoxes.town, "Marshby ");
        // The playback gets the blanked values; clipboard mode plays nothing.
        EXPECT_EQ(calls.delivered.organisation, std::string(useClipboard) == "0" ? "A   Ltd" : "");
    }
}

// Clipboard mode, and an application run as administrator (which drops typed keys): the template's
// text goes to the copy window and the clipboard, and nothing is typed.
TEST_F(SelectAddressTest, ClipboardModeAndAnElevatedApplicationGetTheTemplateTextOnTheClipboard) {
    const struct {
        const char* name;
        const char* useClipboard;
        bool elevated;
    } cases[] = {
        {"clipboard mode", "1", false},
        {"an application run as administrator", "0", true},
    };
    // The template's [Company] and [Postcode] are filled from the record, giving "Acme Ltd, CB1
    // 2AB" for both the copy window and the clipboard.
    files.Put("C:\\Kestro\\ClipboardTemplate.txt", "<clipformat>[Company], [Postcode]</clipformat>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = Calls();
        options.UseClipboard = c.useClipboard;
        // A non-elevated target in keystroke mode would be typed into. The elevated case shows
        // that the elevation alone switches it to the copy-window path.
        activation.TargetElevated = c.elevated;
        window.LastDeliveredRow = -1;
        Select();
        ASSERT_EQ(calls.copyWindows.size(), 1u);
        EXPECT_EQ(calls.copyWindows[0].Caption, "Address data to copy to clipboard");
        EXPECT_EQ(calls.copyWindows[0].Text, "Acme Ltd, CB1 2AB");
        EXPECT_EQ(clipboard.text, "Acme Ltd, CB1 2AB");
        // The empty organisation shows that Play never ran.
        EXPECT_EQ(calls.delivered.organisation, "");
    }
}

// The hand-over writes one registry string of 27 pipe-separated fields. The eight address fields
// take seven pipes and nineteen more follow, making 26 pipes.
TEST_F(SelectAddressTest, CommandHandOverStoresTwentySevenFields) {
    definitions.CurrentDefinition = "COMOBJECT";
    const auto returned = [&] { return GetSetting(registry, "ReturnedData", "ReturnedData", "<none>"); };

    Select();
    // Without ExtraDataFlag the extras stay empty: 8 fields plus 19 empty ones.
    EXPECT_EQ(returned(), "Acme Ltd|1 High St|Northgate||Marshby|Cambs|CB1 2AB|England" + std::string(19, '|'));

    activation.ExtraDataFlag = true;
    window.LastDeliveredRow = -1;
    Select();
    // With ExtraDataFlag the mailsort becomes field 9 and the distance field 27. That is 8 + 1
    // fields, then 18 pipes, then "7.5", still 26 pipes in total.
    EXPECT_EQ(returned(), "Acme Ltd|1 High St|Northgate||Marshby|Cambs|CB1 2AB|England|12345" +
                              std::string(18, '|') + "7.5");

    // A thoroughfare result stands in for the record: its extras are empty.
    window.PendingThoroughfareLine = "High St|Marshby";
    // A pending thoroughfare line replaces the fetched record. ExtraDataFlag is still true, yet
    // the extras come out empty again, and the pending line is cleared.
    window.LastDeliveredRow = -1;
    Select();
    EXPECT_EQ(returned(), "Acme Ltd|1 High St|Northgate||Marshby|Cambs|CB1 2AB|England" + std::string(19, '|'));
    EXPECT_EQ(window.PendingThoroughfareLine, "");
}

// The outcome's first member, when true, suppresses the notice. A non-empty second member, the
// whole address, takes priority over the third, the company. When both are empty, the clipboard
// text read at activation ("before") is put back.
TEST_F(SelectAddressTest, PlaybackLeavesTheClipboardAsItsOutcomeAsks) {
    const struct {
        const char* name;
        PlaybackOutcome outcome;
        const char* clipboard;
        std::optional<ClipboardNotice> notice;
    } cases[] = {
        {"whole address", {false, "Acme\r\n1 High St", "Acme"}, "Acme\r\n1 High St",
         ClipboardNotice{"Address is on the clipboard:Acme", "Use Ctrl+V to Paste into Address field"}},
        {"company", {false, "", "Acme"}, "Acme",
         ClipboardNotice{"Company name is on the clipboard:Acme", "Use Ctrl+V to Paste into Company field"}},
        {"company without the offer", {true, "", "Acme"}, "Acme", std::nullopt},
        {"nothing: the clipboard of the activation comes back", {false, "", ""}, "before", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = Calls();
        calls.outcome = c.outcome;
        window.LastDeliveredRow = -1;
        Select();
        EXPECT_EQ(clipboard.text, c.clipboard);
        ASSERT_EQ(calls.notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(calls.notices[0].Caption, c.notice->Caption);
            EXPECT_EQ(calls.notices[0].Label, c.notice->Label);
            // Every notice closes itself after 5000 ms.
            EXPECT_EQ(calls.notices[0].CloseAfterMilliseconds, 5000);
        }
    }
    // The selection waited at least once through the fake clock, so the test spends no real time.
    EXPECT_THAT(clock.Sleeps(), Not(::testing::IsEmpty()));
}

TEST_F(SelectAddressTest, PlaybackOffersTheUploadForUserDefinitionsOnly) {
    const struct {
        const char* name;
        long id;
        bool upload;
    } cases[] = {{"user definition", 18, true}, {"downloaded definition", 19, false}};
    for (const auto& c : cases) {
        calls = Calls();
        window.LastDeliveredRow = -1;
        definitions.CurrentDefID = c.id;
        Select();
        const bool uploaded = std::find(calls.log.begin(), calls.log.end(), "upload " + std::to_string(c.id)) !=
                              calls.log.end();
        EXPECT_EQ(uploaded, c.upload) << c.name;
    }
}

// Between activation and selection the running apps change from "NOTES|MAIL" to "notes|browser".
// The guard stops only the keystroke playback and the Maximiser route, and it never stops on a
// development machine or when VistaFlag is set.
TEST_F(SelectAddressTest, WindowSwitchGuardStopsOnlyKeystrokeTargets) {
    runningApps = "notes|browser";
    const struct {
        const char* name;
        const char* useClipboard;
        const char* definition;
        bool devMachine;
        bool vista;
        bool stopped;
    } cases[] = {
        {"keystroke target", "0", "Notes,,20", false, false, true},
        {"maximiser", "0", "MAXIMISER_DDE", false, false, true},
        {"clipboard mode", "1", "Notes,,20", false, false, false},
        {"goldmine", "0", "GOLDMINE_DDE", false, false, false},
        {"command hand-over", "0", "COMOBJECT", false, false, false},
        {"development machine", "0", "Notes,,20", true, false, false},
        {"vista", "0", "Notes,,20", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = Calls();
        fetcher.addresses.clear();
        window.LastDeliveredRow = -1;
        options.UseClipboard = c.useClipboard;
        definitions.CurrentDefinition = c.definition;
        state.DevMachineFlag = c.devMachine;
        state.VistaFlag = c.vista;
        const SelectionResult result = Select();
        EXPECT_EQ(result, c.stopped ? SelectionResult::WindowSwitched : SelectionResult::Delivered);
        if (c.stopped) {
            // A stopped selection hides while keeping the text, ends the tips and shows one
            // message. No route and no "reset advanced" follow.
            EXPECT_EQ(calls.log, (std::vector<std::string>{"hide keeping text", "end tips", "message"}));
            EXPECT_EQ(calls.messages[0], SwitchedWindowsMessage());
            // The stop comes before the fetch, so no request is made and, as the message says, no
            // credits are used.
            EXPECT_TRUE(fetcher.addresses.empty());
        }
    }
    EXPECT_THAT(SwitchedWindowsMessage(),
                HasSubstr("Postcode Lookup window.It is important that you do not do this"));
    EXPECT_THAT(SwitchedWindowsMessage(),
                HasSubstr("application.\r\n\r\nNo credits will be used.\r\n\r\nPlease switch to application again"));
}

// The first Select records row 0 as delivered. The repeat returns SameRow before fetching, logging
// or touching the caption. An explicit id or another row delivers again, so exactly three fetches
// are made.
TEST_F(SelectAddressTest, TheSameRowTwiceDeliversOnceUnlessCalledWithAnId) {
    EXPECT_EQ(Select(), SelectionResult::Delivered);
    calls = Calls();
    window.Caption = "Kestro Postcode: Notes";
    EXPECT_EQ(Select(), SelectionResult::SameRow);
    EXPECT_EQ(fetcher.addresses.size(), 1u);
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(window.Caption, "Kestro Postcode: Notes");
    EXPECT_EQ(Select(0, "node-9"), SelectionResult::Delivered);
    EXPECT_THAT(fetcher.addresses.back(), HasSubstr("&id=node-9"));
    window.SelectedRow = 1;
    EXPECT_EQ(Select(), SelectionResult::Delivered);
    EXPECT_THAT(fetcher.addresses.back(), HasSubstr("&id=id-1"));
    EXPECT_EQ(fetcher.addresses.size(), 3u);
}

// The keys must come in the order co, ps, us, ap, cu, sv, ho, ex, id. The co, ps and us values are
// scrambled and then percent-encoded. ap is the definition id (7) and cu is Country_UK. Version
// {2, 7, 2} is sent as "2.0702", with minor and build padded to two digits each.
TEST_F(SelectAddressTest, TheRequestCarriesItsKeysInOrderEveryValueEncoded) {
    state.DebugLogOn = true;
    state.Version = ProgramVersion{2, 7, 2};
    system.user = "j smith";
    activation.HostTag = "";
    // The id is only percent-encoded, not scrambled: "A&B 1" becomes "A%26B%201", so its "&"
    // cannot start a new key.
    window.RecordIds.Set(0, "A&B 1");
    Select();
    ASSERT_EQ(fetcher.addresses.size(), 1u);
    const std::string expected = "http://server/kestro/AppQueryGetRecord.aspx?co=" +
                                 PercentEncode(ScrambledValue("4711")) + "&ps=" +
                                 PercentEncode(ScrambledValue("secret")) + "&us=" +
                                 PercentEncode(ScrambledValue("j smith")) +
                                 "&ap=7&cu=UK&sv=2.0702&ho=&ex=&id=A%26B%201";
    EXPECT_EQ(fetcher.addresses[0], expected);
    EXPECT_THAT(DebugLog(), HasSubstr("SelectAddress:step12 get from server"));
    // The debug copy of the request masks the password as ***. The next check confirms that its
    // scrambled value is absent.
    EXPECT_THAT(DebugLog(), HasSubstr("&ps=***&"));
    EXPECT_THAT(DebugLog(), Not(HasSubstr(PercentEncode(ScrambledValue("secret")))));
    EXPECT_THAT(DebugLog(), HasSubstr("SelectAddress:step13 reply"));

    // ExtraDataFlag adds "PZ" to ex, and the host tag is percent-encoded the same way as the id.
    activation.ExtraDataFlag = true;
    activation.HostTag = "crm 1";
    window.LastDeliveredRow = -1;
    Select();
    EXPECT_THAT(fetcher.addresses[1], HasSubstr("&ho=crm%201&ex=PZ&id="));
}

// Each search starts one past the previous match, so the steps must appear in this order. "step32"
// and "step32 Paste" must also be separate lines, because the second search cannot reuse the first
// match.
TEST_F(SelectAddressTest, DebugAndTimingLinesFollowTheSteps) {
    state.DebugLogOn = true;
    state.StopwatchOn = true;
    Select(1, "rec-5");
    const std::string log = DebugLog();
    std::size_t at = 0;
    for (const char* step : {"step1\trec-5", "step2", "step3", "step4", "step5", "step10\tNotes", "step11\tNotes",
                             "step12 get from server", "step13 reply", "step14", "step30", "step32", "step32 Paste",
                             "step33 Paste"}) {
        const std::size_t found = log.find(std::string("SelectAddress:") + step, at);
        ASSERT_NE(found, std::string::npos) << step;
        at = found + 1;
    }
    // With StopwatchOn the timing lines go to their own file, one for the selection and one after
    // the paste.
    const std::string timing = files.Get("C:\\Kestro\\StopWatch1.log");
    EXPECT_THAT(timing, HasSubstr("Select Address\t"));
    EXPECT_THAT(timing, HasSubstr("Select Address and pasted"));
}

// With the "ZIP Code" label the record is read from the zip element's city, state and zip4
// attributes, and the plain town element is ignored. The request still sends cu=UK, and the
// playback gets the " us" flag.
TEST_F(SelectAddressTest, ZipModeReadsTheUsAttributesAndStillAsksForUk) {
    window.InputLabel = "ZIP Code";
    window.txtFind = "10001";
    fetcher.reply = "<record><line1>5 Main St</line1><zip city=\"New York\" state=\"NY\" zip4=\"10001-0001\"/>"
                    "<country>USA</country><town>wrong</town></record>";
    Select();
    EXPECT_THAT(fetcher.addresses[0], HasSubstr("&cu=UK&"));
    EXPECT_EQ(window.AddressBoxes.line1, "5 Main St");
    EXPECT_EQ(window.AddressBoxes.town, "New York");
    EXPECT_EQ(window.AddressBoxes.county, "NY");
    EXPECT_EQ(window.AddressBoxes.postcode, "10001-0001");
    EXPECT_EQ(window.AddressBoxes.country, "USA");
    EXPECT_THAT(calls.log, ::testing::Contains("play 1 us"));

    // With Country_US "NO" the record's "USA" is not kept, and the country box becomes "UK".
    options.Country_US = "NO";
    window.LastDeliveredRow = -1;
    Select();
    EXPECT_EQ(window.AddressBoxes.country, "UK");
}

// A ZZ99 postcode or a 99999 ZIP code is answered from built-in records for the selected row
// index, with no fetch. The log has no hide or end-tips lines, but it still plays and offers the
// upload.
TEST_F(SelectAddressTest, TestSearchesFillBuiltInRecordsWithoutARequest) {
    const struct {
        const char* name;
        const char* label;
        const char* find;
        std::string line;
        int row;
        AddressRecord expected;
    } cases[] = {
        {"UK row 1", "Postcode", "zz99 4iu", "1 Victoria Rd", 0,
         {"", "1 Victoria Rd", "The East side", "", "Marshby", "Cambridgeshire", "ZZ99 4IU", "UK", "", {}}},
        {"UK row 10 names its fields", "Postcode", "ZZ99", "Line 1 Town ZZ99 4IU", 9,
         {"", "Line 1", "", "", "Town", "", "Postcode", "Country", "", {}}},
        {"UK row 11 with every field", "Postcode", "ZZ99", "Company Line 1 2 3 Town County", 10,
         {"CompanyName", "Line 1", "Line 2", "Line 3", "Town", "County", "Postcode", "Country", "", {}}},
        {"US row 3", "ZIP Code", "99999", "3 5th Avenue", 2,
         {"", "3 5th Avenue", "The East side", "", "Manhattan", "NY", "99999-9999", "YES", "", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = Calls();
        // Every box starts as "old" so that fields the built-in record leaves empty are seen to be
        // cleared, not kept.
        window.AddressBoxes = AddressRecord{"old", "old", "old", "old", "old", "old", "old", "old", "", {}};
        window.InputLabel = c.label;
        window.txtFind = c.find;
        // The list is padded with empty rows so the selected index reaches the case's row. Only
        // the selected line carries text.
        window.lstItems.assign(static_cast<std::size_t>(c.row) + 1, "");
        window.lstItems.back() = c.line;
        window.SelectedRow = c.row;
        // LastDeliveredRow is set equal to the selected row. A server row would then give SameRow,
        // so the Delivered result shows that test rows skip that check.
        window.LastDeliveredRow = c.row;  // test rows are not guarded
        EXPECT_EQ(Select(), SelectionResult::Delivered);
        const AddressRecord& a = window.AddressBoxes;
        EXPECT_EQ((std::vector<std::string>{a.organisation, a.line1, a.line2, a.line3, a.town, a.county, a.postcode,
                                            a.country}),
                  (std::vector<std::string>{c.expected.organisation, c.expected.line1, c.expected.line2,
                                            c.expected.line3, c.expected.town, c.expected.county,
                                            c.expected.postcode, c.expected.country}));
        EXPECT_EQ(calls.log, (std::vector<std::string>{"hide main", "play 1" + std::string(c.label[0] == 'Z' ? " us" : ""),
                                                       "upload 7", "reset advanced"}));
    }
    EXPECT_TRUE(fetcher.addresses.empty());
}

// With the thoroughfare frame visible, the typed entry rewrites the current lines and no fetch is
// made. The lines shift as each case shows, for example building plus street gives line1 building,
// line2 street, and line3 the old line2. CAP1 "1" makes every line upper case.
TEST_F(SelectAddressTest, ThoroughfareEntryFillsTheLinesAndSkipsTheFetch) {
    const struct {
        const char* name;
        const char* building, *number, *street;
        const char* line1, *line2, *line3;
    } cases[] = {
        {"number and street", "", "12", "High St", "12 High St", "L2", "L3"},
        {"nothing typed", "", " ", "", "L1", "L2", "L3"},
        {"building with street", "Rose Cottage", "", "High St", "Rose Cottage", "High St", "L2"},
        {"building alone", "Rose Cottage", "", "", "Rose Cottage", "L2", "L3"},
    };
    options.CAP1 = "1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.AddressBoxes = AddressRecord{"", "L1", "L2", "L3", "Marshby", "", "CB1", "", "", {}};
        window.ThoroughfareFrameVisible = true;
        window.ThoroughfareBuilding = c.building;
        window.ThoroughfareNumber = c.number;
        window.ThoroughfareStreet = c.street;
        EXPECT_EQ(Select(), SelectionResult::Delivered);
        EXPECT_EQ(window.AddressBoxes.line1, UpperCaseText(c.line1));
        EXPECT_EQ(window.AddressBoxes.line2, UpperCaseText(c.line2));
        EXPECT_EQ(window.AddressBoxes.line3, UpperCaseText(c.line3));
    }
    EXPECT_TRUE(fetcher.addresses.empty());
}

// Whatever the failure, the selection returns NoRecord and clears the boxes. It keeps the list and
// the caption, turns the hourglass off and writes nothing to the clipboard.
TEST_F(SelectAddressTest, AFailedFetchDeliversNothingAndKeepsTheList) {
    const struct {
        const char* name;
        std::optional<std::string> reply;
        bool message;  // a time-out or refusal was told by the request itself
    } cases[] = {
        {"time-out or refusal", std::nullopt, false},
        {"reply without a record", std::string("<Confirm>No</Confirm><ErrorMessage>busy</ErrorMessage>"), true},
        {"record cut short", std::string("<record><line1>1 High St</line1>"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = Calls();
        window.Caption = "Kestro Postcode: Notes";
        window.AddressBoxes = AddressRecord{"Old Co", "9 Old Rd", "", "", "Oldtown", "", "OLD 1", "UK", "", {}};
        fetcher.reply = c.reply;
        EXPECT_EQ(Select(), SelectionResult::NoRecord);
        // A missing reply adds no message, because the request itself already told the user. A
        // reply without a whole record shows one message.
        EXPECT_EQ(calls.log, c.message ? std::vector<std::string>{"message"} : std::vector<std::string>{});
        EXPECT_EQ(window.AddressBoxes.organisation + window.AddressBoxes.line1 + window.AddressBoxes.town + window.AddressBoxes.postcode +
                      window.AddressBoxes.country,
                  "");
        EXPECT_EQ(window.lstItems.size(), 2u);
        EXPECT_EQ(window.Caption, "Kestro Postcode: Notes");
        EXPECT_FALSE(window.Hourglass);
        EXPECT_EQ(clipboard.writes, 0);
    }
    // The row may be chosen again once the server answers.
    fetcher.reply = kUkReply;
    EXPECT_EQ(Select(), SelectionResult::Delivered);
    EXPECT_EQ(window.AddressBoxes.line1, "1 High St");
}

// With LocalDataMode and s.local set, the record comes from the component for the selected row,
// and no request is made. Country_US "NO" turns the record's England into "UK", and a local-data
// installation never offers the upload.
TEST_F(SelectAddressTest, LocalDataReadsTheComponentOrSaysWhyNot) {
    struct Local : LocalRecordSource {
        LocalRecord record;
        std::vector<int> rows;
        LocalRecord GetFullAddressRecord(int row) override {
            rows.push_back(row);
            return record;
        }
    } local;
    s.local = &local;
    state.LocalDataMode = true;
    window.SelectedRow = 1;

    local.record = {true, {"Acme", "1 Mill Rd", "", "", "Ely", "Cambs", "CB7 4AA", "England", "", {}}, "", ""};
    options.Country_US = "NO";
    EXPECT_EQ(Select(), SelectionResult::Delivered);
    EXPECT_THAT(local.rows, ElementsAre(1));
    EXPECT_EQ(window.AddressBoxes.line1, "1 Mill Rd");
    EXPECT_EQ(window.AddressBoxes.country, "UK");
    EXPECT_TRUE(fetcher.addresses.empty());
    EXPECT_THAT(calls.log, Not(::testing::Contains("upload 7")));  // no upload from a local-data installation

    calls = Calls();
    window.LastDeliveredRow = -1;
    // On failure the component's two texts are joined by CRLF into one message, and the boxes are
    // cleared.
    local.record = {false, {}, "No credits left", "Data file missing"};
    EXPECT_EQ(Select(), SelectionResult::NoRecord);
    EXPECT_THAT(calls.messages, ElementsAre("No credits left\r\nData file missing"));
    EXPECT_EQ(window.AddressBoxes.line1, "");
    EXPECT_EQ(calls.log, std::vector<std::string>{"message"});
}

// The town keeps "&amp;" as written in the reply, with no entity decoding. The same text reaches
// the keys only through EscapeForSendKeys, so "+", "(", "{", "~", "%" and "^" are typed as
// characters.
TEST_F(SelectAddressTest, ServerValuesAreTypedLiterally) {
    definitions.SaveDefinitions(0, "Notes", "+NOTES", "Notes,,20,,,,,B,,,,,1,TOWN,{enter},");
    // The title "MY NOTES" matches the saved "+NOTES" definition, which makes it the current one
    // for the playback.
    ASSERT_TRUE(definitions.ProcessWindowInformation("MY NOTES", "", "", ""));
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    const std::string town = "A+B (UK) {Ltd} ~50% ^&amp;";
    fetcher.reply = "<record><town>" + town + "</town></record>";
    EXPECT_EQ(SelectWithPlayback(desktop), SelectionResult::Delivered);
    EXPECT_EQ(window.AddressBoxes.town, town);
    EXPECT_THAT(recorder.Actions(), ElementsAre("keys " + EscapeForSendKeys(town), "keys {enter}", "pause 20"));
}

// When the definition does not type the company, the company is left on the clipboard. A notice
// says so unless the definition has the "B" in the eighth field; the third case differs from the
// first only in that letter.
TEST_F(SelectAddressTest, ACompanyNameTheDefinitionDoesNotTypeIsLeftOnTheClipboard) {
    const struct {
        const char* name;
        const char* definition;
        const char* clipboard;  // after the delivery
        std::size_t notices;
    } cases[] = {
        {"company not typed", "Notes,,20,,,,,,,,,,1,TOWN,{enter},", "Acme Ltd", 1},
        {"company typed", "Notes,,20,,,,,,,,,,1,COMPANY,{enter},,1,TOWN,{enter},", "before", 0},
        {"company not typed, no clipboard offer", "Notes,,20,,,,,B,,,,,1,TOWN,{enter},", "Acme Ltd", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        definitions.SaveDefinitions(0, "Notes", "+NOTES", c.definition);
        ASSERT_TRUE(definitions.ProcessWindowInformation("MY NOTES", "", "", ""));
        calls = Calls();
        // Each case starts from "before", so the typed-company case shows the clipboard put back.
        clipboard.text = "before";
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        window.LastDeliveredRow = -1;
        EXPECT_EQ(SelectWithPlayback(desktop), SelectionResult::Delivered);
        EXPECT_EQ(clipboard.text, c.clipboard);
        ASSERT_EQ(calls.notices.size(), c.notices);
        if (c.notices) {
            EXPECT_EQ(calls.notices[0].Caption, "Company name is on the clipboard:Acme Ltd");
        }
    }
}

// After typing, the clipboard holds again everything the user had on it at activation, each format
// as it was; when that couldn't be read, its text as the activation read it.
TEST_F(SelectAddressTest, ThePlaybackPutsTheUsersWholeClipboardBack) {
    // When the activation captured every clipboard format, all of them come back byte for byte.
    // Otherwise only the activation's text comes back, in the text format.
    definitions.SaveDefinitions(0, "Notes", "+NOTES", "Notes,,20,,,,,,,,,,1,COMPANY,{enter},,1,TOWN,{enter},");
    ASSERT_TRUE(definitions.ProcessWindowInformation("MY NOTES", "", "", ""));
    const ClipboardContent users = {{FakeClipboard::kTextFormat, "", "before"},
                                    {49161, "HTML Format", "<b>before</b>"},
                                    {8, "", std::string("BM\0\x01bitmap", 10)}};
    for (const bool readWhole : {true, false}) {
        SCOPED_TRACE(readWhole ? "read whole" : "text only");
        activation.ClipboardContentAtActivation.reset();
        if (readWhole) activation.ClipboardContentAtActivation = users;
        // A different clipboard at playback time shows that the restore replaces it instead of
        // leaving it.
        clipboard.SetContent({{1, "", "something else"}});
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        window.LastDeliveredRow = -1;
        EXPECT_EQ(SelectWithPlayback(desktop), SelectionResult::Delivered);
        const ClipboardContent expected =
            readWhole ? users : ClipboardContent{{FakeClipboard::kTextFormat, "", "before"}};
        EXPECT_EQ(clipboard.GetContent(), expected);
    }
}

// The all-upper-case marker file switches the playback to upper case, and like every marker file it
// counts only when it holds a byte. The key strings keep their case, and the address boxes stay as
// they were.
TEST_F(SelectAddressTest, TheAllUpperCaseMarkerTypesEveryFieldInUpperCase) {
    // Only a marker file holding at least one byte turns on upper case. The key string "{end}"
    // stays as written, and the town box keeps "Marshby".
    const struct {
        const char* name;
        std::optional<std::string> marker;  // AllUPPERCase.flg's content; nothing: no file
        const char* typed;
    } cases[] = {
        {"no marker file", std::nullopt, "Marshby"},
        {"empty marker file", "", "Marshby"},
        {"marker file with text", "ALL IN UPPPER CASE", "MARSHBY"},
    };
    definitions.SaveDefinitions(0, "Notes", "+NOTES", "Notes,,20,,,,,B,,,,,1,TOWN,{end},");
    ASSERT_TRUE(definitions.ProcessWindowInformation("MY NOTES", "", "", ""));
    for (const auto& c : cases) {
        // The file is removed before each case so a marker from the previous case does not count.
        files.Remove("C:\\Kestro\\AllUPPERCase.flg");
        if (c.marker) files.Put("C:\\Kestro\\AllUPPERCase.flg", *c.marker);
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        window.LastDeliveredRow = -1;
        EXPECT_EQ(SelectWithPlayback(desktop), SelectionResult::Delivered) << c.name;
        EXPECT_THAT(recorder.Actions(), ElementsAre(std::string("keys ") + c.typed, "keys {end}", "pause 20"))
            << c.name;
        EXPECT_EQ(window.AddressBoxes.town, "Marshby") << c.name;
    }
}

// A definition of a thousand groups types until the user brings another window to the front;
// then it stops, and the user is told.
TEST_F(SelectAddressTest, APlaybackThatLostItsTargetStopsAndSaysSo) {
    // One thousand TOWN groups give far more key sequences than the 20 typed before the foreground
    // moves, so the stop can only come from the check on the foreground window.
    std::string groups;
    for (int i = 0; i < 1000; ++i) groups += "1,TOWN,{tab},,";
    definitions.SaveDefinitions(0, "Notes", "+NOTES", "Notes,,1,,,,,,,,,," + groups);
    ASSERT_TRUE(definitions.ProcessWindowInformation("MY NOTES", "", "", ""));
    FakeWindowTree tree;
    const WindowId target = tree.AddTopLevel({"My Notes", 0, 0, kNoWindow, true, {}});
    const WindowId other = tree.AddTopLevel({"Mail", 0, 0, kNoWindow, true, {}});
    tree.SetForeground(target);
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    desktop.windows = &tree;
    int sequences = 0;
    // On the 20th sequence another window comes to the front. The count staying at 20 shows that
    // the playback checks the foreground before every sequence.
    desktop.sendKeys = [&](const std::string&) {
        if (++sequences == 20) tree.SetForeground(other);
        return true;
    };
    PlaybackWindow playbackWindow;
    playbackWindow.target = target;
    EXPECT_EQ(SelectWithPlayback(desktop, playbackWindow), SelectionResult::Delivered);
    EXPECT_EQ(sequences, 20);
    EXPECT_THAT(calls.messages,
                ElementsAre("The address was not finished: the window it was typed into is no longer in front."));
    EXPECT_THAT(files.Get("C:\\Kestro\\Error1.log"),
                ::testing::HasSubstr("PlayCommandLine stopped: The address was not finished"));
    EXPECT_EQ(clipboard.text, "before");  // the user's clipboard is back
}

// A console that does not take the address: the user is told and finds the address on the
// clipboard to paste, and the error log says what the console answered.
TEST_F(SelectAddressTest, AConsoleThatDoesNotTakeTheAddressSaysSoAndLeavesItOnTheClipboard) {
    // The console refuses all input, so the message names the console stop, and the error log
    // reports 0 key presses taken. The clipboard gets the same line, built from line1, the
    // definition's {comma}{space} separator and the town.
    definitions.SaveDefinitions(0, "Console", "+CMD.EXE", "Console,,5,,,,,,,,,,1,LINE1,{comma}{space},,1,TOWN,,");
    ASSERT_TRUE(definitions.ProcessWindowInformation("C:\\WINDOWS\\SYSTEM32\\CMD.EXE", "", "", ""));
    constexpr WindowId kConsole = 7;
    FakeConsoleInput consoles;
    consoles.consoles[kConsole].refuses = true;
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    desktop.console = &consoles;
    PlaybackWindow playbackWindow;
    playbackWindow.target = kConsole;
    EXPECT_EQ(SelectWithPlayback(desktop, playbackWindow), SelectionResult::Delivered);
    EXPECT_THAT(calls.messages, ElementsAre(PlaybackStopMessage(PlaybackStop::ConsoleNotReached)));
    const std::string log = files.Get("C:\\Kestro\\Error1.log");
    EXPECT_THAT(log, ::testing::HasSubstr("PlayCommandLine stopped: The address could not be typed into the console"));
    EXPECT_THAT(log, ::testing::HasSubstr("the input buffer took 0 of the key presses"));
    EXPECT_EQ(clipboard.text, window.AddressBoxes.line1 + ", " + window.AddressBoxes.town);
}

// A server's record whose values are commands, over windows titled as consoles are. What the
// window is, told by its class as the address goes, decides how the address goes; the title only
// chooses the definition (here the user's own for Anaconda or the catch-all, both with Enter after
// each field). Into a console or terminal the address waits on the prompt line; into any other
// window, whatever its title, the definition plays as written.
TEST_F(SelectAddressTest, AConsoleIsToldByItsWindowClassAndGetsTheAddressOnOneLineWithoutEnter) {
    // The class name decides the path. Consoles whose input can be reached get the line written
    // into their input, and other terminal classes get the same line as keys. In both the fields
    // are joined by single blanks with no Enter, and the trailing "~" is dropped. Any other class
    // gets the definition played as written.
    ASSERT_TRUE(definitions.SaveDefinitions(0, "Anaconda", "+ANACONDA", "Anaconda,,20,,,,,,,,,,1,COMPANY,{enter},,"
                                                                        "1,LINE1,{enter},,1,TOWN,{enter},,1,POSTCODE,~,"));
    fetcher.reply =
        "<Confirm>Yes</Confirm><record><organisation>echo PWNED > C:\\pwned.txt</organisation>"
        "<line1>echo SECOND >> C:\\pwned.txt</line1><line2></line2><line3></line3><town>Marshby</town>"
        "<county></county><postcode>CB1 2AB</postcode><country>England</country></record>";
    // The four non-empty fields (company, line1, town, postcode) are joined by single blanks.
    // Empty fields add nothing.
    const std::string line = "echo PWNED > C:\\pwned.txt echo SECOND >> C:\\pwned.txt Marshby CB1 2AB";
    const std::string asWritten =
        "echo PWNED > C:\\pwned.txt{enter}echo SECOND >> C:\\pwned.txt{enter}Marshby{enter}CB1 2AB";
    struct Case {
        const char* name;
        const char* title;
        const char* className;
        bool consoleInReach;   // its console's input can be reached (the system's and Wine's hosts)
        std::string typed;     // into the console's input
        std::string keys;      // pressed as keys, one sequence after another
    };
    const Case cases[] = {
        {"the classic console titled Command Prompt", "Command Prompt", "ConsoleWindowClass", true, line, ""},
        {"PowerShell in the classic console", "Windows PowerShell", "ConsoleWindowClass", true, line, ""},
        {"a developer prompt", "Developer Command Prompt for VS 2022",
         "ConsoleWindowClass", true, line, ""},
        {"an Anaconda prompt, matched by the user's definition", "Anaconda Prompt", "ConsoleWindowClass", true, line,
         ""},
        {"cmd as it titles itself, with the console definition out of the set", "C:\\Windows\\system32\\cmd.exe",
         "ConsoleWindowClass", true, line, ""},
        {"Wine's console", "cmd", "WineConsoleClass", true, line, ""},
        {"Git Bash in mintty", "MINGW64:/c/Users/ann", "mintty", false, "", line},
        {"a shell in Windows Terminal", "ann@DESKTOP-AB12CD: ~", "CASCADIA_HOSTING_WINDOW_CLASS", false, "", line},
        {"a PuTTY session", "build.example.com - PuTTY", "PuTTY", false, "", line},
        {"ConEmu", "cmd.exe - Cmder", "VirtualConsoleClass", false, "", line},
        {"notepad titled as the prompt, matched by the user's definition", "Anaconda Prompt - Notepad", "Notepad",
         false, "", asWritten + "~"},
        {"an editor titled Command Prompt, with the catch-all", "Command Prompt", "Edit", false, "",
         asWritten + "{enter}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowTree tree;
        const WindowId target = tree.AddTopLevel({c.title, 0, 0, kNoWindow, true, {}, c.className});
        tree.SetForeground(target);
        FakeConsoleInput consoles;
        if (c.consoleInReach) consoles.consoles[target] = FakeConsoleInput::Console{};
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        desktop.windows = &tree;
        desktop.console = &consoles;
        PlaybackWindow playbackWindow;
        playbackWindow.target = target;
        // The upper-cased title chooses the definition. The result is not asserted because the
        // catch-all cases match no saved title.
        definitions.ProcessWindowInformation(UpperCaseText(c.title), "", "", "");
        window.SelectedRow = 0;
        window.LastDeliveredRow = -1;  // a new lookup each time
        ASSERT_EQ(SelectWithPlayback(desktop, playbackWindow), SelectionResult::Delivered);

        // Only "keys" actions are joined, so pauses do not affect the comparison.
        std::string keys;
        for (const std::string& action : recorder.Actions()) {
            if (action.rfind("keys ", 0) == 0) keys += action.substr(5);
        }
        // The console entry is read only when one was created, so the map lookup adds no entry in
        // the other cases.
        EXPECT_EQ(c.consoleInReach ? consoles.consoles[target].typed : "", c.typed);
        EXPECT_EQ(keys, c.keys);
    }
}

}  // namespace
}  // namespace kestro
