// The Find button against the loopback fixture server and a scripted local address-data component:
// the test search, the captions and status area of a search, the thoroughfare frame, running out of
// credits, STOP during a slow reply, a reply larger than the record-id table, the list-focus rule
// and the local-data searches.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixtures/server_rig.h"
#include "lookup/credit_status.h"
#include "lookup/find.h"
#include "lookup/stop_button.h"
#include "lookup/thoroughfare_frame.h"
#include "platform/fake/fake_window_timers.h"
#include "lookup/window_timer_ids.h"

namespace kestro {
namespace {

using testing::ServerRig;

// A password-change step whose ChangePassword returns false; FindServices needs one to be built.
class NoPasswordChange : public ChangePasswordStep {
public:
    bool ChangePassword() override { return false; }
};

// The local address-data component, answered from a script.
class ScriptedLocalData : public LocalAddressLookup {
public:
    // Returned by both lookup calls; the cases set it to false for a failed search.
    bool found = true;
    std::vector<std::string> rows;
    LocalAddressFields address;
    std::string creditsText = "licensed";
    std::string errorMessage;
    // Each call the component gets, as "full" or "thoroughfare" followed by the search text, so a
    // case can check which search ran or that none did.
    std::vector<std::string> calls;

    bool GetThoroughfareAddressRecord(const std::string& text) override {
        calls.push_back("thoroughfare " + text);
        return found;
    }
    bool GetFullAddressToList(const std::string& text) override {
        calls.push_back("full " + text);
        // Starts the rows over, so each full-address search hands them out from the first one.
        next_ = 0;
        return found;
    }
    // Hands out the scripted rows one per call, then returns "" once they run out.
    std::string GetFullAddressLineForSelection() override { return next_ < rows.size() ? rows[next_++] : ""; }
    LocalAddressFields Address() const override { return address; }
    std::string General_credits_display_text() const override { return creditsText; }
    std::string General_errormessage() const override { return errorMessage; }

private:
    std::size_t next_ = 0;
};

// A confirmed search reply; fields override or add header tags.
std::string SearchReply(const std::string& addressData, std::map<std::string, std::string> fields = {}) {
    std::map<std::string, std::string> tags = {
        {"Confirm", "Yes"},
        {"COID", "51234"},
        {"CreditsLeft", "15"},
        {"CurrentProgVersionNo", "0"},
        {"CurrentDefVersionNo", "1.5"},
        {"Charged", "0"},
        {"CO_COUNTRY", "UK"},
        {"CO_Domain_ID", "1"},
        {"CO_CustomerChargeOption", "0"},
        {"Credits_Display_Text", "You have 15 credits"},
        {"Credits_Display_Color", "0"},
        {"Credits_Display_Size", "9"},
        {"Credits_Display_Bold", "0"},
        {"Credits_Display_ShowButton", "0"},
    };
    for (const auto& [tag, value] : fields) tags[tag] = value;
    std::string reply;
    for (const auto& [tag, value] : tags) reply += "<" + tag + ">" + value + "</" + tag + ">";
    return reply + "<AddressData>" + addressData + "</AddressData>";
}

std::string Record(const std::string& id, const std::string& line) {
    return "<record><id>" + id + "</id><Line>" + line + "</Line></record>";
}

// The first line has blanks at both ends; the charged-reply test expects it listed as "1 High
// Street, Reading", without them.
const std::string kTwoRows = Record("7", "  1 High Street, Reading ") + Record("8", "2 High Street, Reading");
// A pipe-separated address that the thoroughfare test expects in the address boxes: High Street in
// line2, Tilehurst in line3, then the town, county and postcode, with organisation and line1
// empty.
const std::string kThoroughfareRow = Record("T1", "|High Street|Tilehurst|Reading|Berkshire|RG1 1AA");

// Members are built in declaration order, so timers, activation, passwordChange and localData
// exist before find takes them. The session it uses comes from the ServerRig base.
struct FindRig : ServerRig {
    FakeWindowTimers timers;
    ActivationState activation;
    NoPasswordChange passwordChange;
    ScriptedLocalData localData;
    std::vector<int> selected;
    FindServices find{session, passwordChange, timers, activation, false, &localData};
    LookupWindowState w;

    // Gives the account an id, password and country, and records each row selectAddress is asked
    // for, so tests can tell a chosen row from a search.
    FindRig() {
        identity.COID = 51234;
        identity.CO_Password = "abc";
        identity.CO_COUNTRY = "UK";
        identity.CO_Domain_ID = 1;
        programIdentity.Country_UK = "United Kingdom";
        find.selectAddress = [this](int row) { selected.push_back(row); };
    }
    // Puts the text in the search box and runs Find as the button would, with false as the second
    // argument in every search here.
    void Search(const std::string& text) {
        w.txtFind = text;
        Find(w, false, find);
    }
    // The search is over: the Find button is idle again.
    void ExpectIdle() const {
        EXPECT_EQ(w.FindButtonCaption, "Find");
        EXPECT_TRUE(w.FindButtonDefault);
        EXPECT_FALSE(timers.Running(kStopButtonTimer));
        EXPECT_FALSE(w.Hourglass);
        EXPECT_EQ(w.RowActionsEnabled, w.ResultCount > 0);
    }
};

// Any text whose first four characters are ZZ99, in any letter case: "ZZ9" is too short, and
// "AZZ99" does not start with it.
TEST(Find, TestSearchIsAnyTextStartingWithZz99InAnyCase) {
    struct Case { const char* text; bool test; };
    const Case cases[] = {
        {"ZZ99", true}, {"zz99 4iu", true}, {"Zz99,8", true}, {"ZZ9", false}, {"AZZ99", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTestSearch(c.text), c.test) << c.text;
}

// The test rows replace the old list and come from neither a server nor the local component, with
// a fixed credits line.
TEST(Find, TestSearchListsNineNumberedRowsThenTenSampleRowsWithoutARequest) {
    FindRig rig;
    rig.session.state.LocalDataMode = true;  // any mode
    rig.w.lstItems = {"old row"};
    rig.Search("zz99");
    const LookupWindowState& w = rig.w;
    ASSERT_EQ(w.lstItems.size(), 19u);
    EXPECT_EQ(w.lstItems[0], "1 Victoria Rd The East side Marshby Cambridgeshire ZZ99 4IU");
    EXPECT_EQ(w.lstItems[8], "9 Victoria Rd The East side Marshby Cambridgeshire ZZ99 4IU");
    EXPECT_EQ(w.lstItems[9], "Line 1 Town ZZ99 4IU");
    EXPECT_EQ(w.lstItems[18], "Company Name Line 1 Line 2 Line 3 Town County Postcode");
    EXPECT_EQ(w.Label9, "Lookup Credits:2437");
    EXPECT_TRUE(w.Label10Visible);
    EXPECT_FALSE(w.BuyCreditsVisible);
    EXPECT_EQ(w.SelectedRow, 0);
    EXPECT_EQ(w.Focus, FocusTarget::ResultsList);
    EXPECT_TRUE(rig.localData.calls.empty());
    EXPECT_TRUE(rig.Requests().empty());
    rig.ExpectIdle();
}

// With no text and false as the second argument, Find clears the list and hides Label10 but sends
// nothing.
TEST(Find, EmptySearchWithoutForceOnlyClearsTheList) {
    FindRig rig;
    rig.w.lstItems = {"old row"};
    rig.w.Label10Visible = true;
    rig.Search("");
    EXPECT_TRUE(rig.w.lstItems.empty());
    EXPECT_FALSE(rig.w.Label10Visible);
    EXPECT_EQ(rig.w.Caption, "Startup");
    EXPECT_TRUE(rig.Requests().empty());
    rig.ExpectIdle();
}

// The address boxes hold the last chosen address until a search lists new rows; a search that lists
// nothing leaves them.
TEST(Find, NewRowsEmptyTheAddressBoxesOfTheLastLookup) {
    struct Case { const char* name; std::string reply; const char* search; bool emptied; };
    const Case cases[] = {
        {"server rows", SearchReply(kTwoRows, {{"Charged", "1"}}), "RG1 1AA", true},
        {"test rows", "", "ZZ99", true},
        {"no rows", SearchReply("", {}), "RG1 1AA", false},
    };
    // An empty reply means nothing is queued; the test-search case needs no server.
    for (const auto& c : cases) {
        FindRig rig;
        rig.w.AddressBoxes.line1 = "1 Old Road";
        rig.w.AddressBoxes.postcode = "OL1 1AA";
        if (!c.reply.empty()) rig.Reply(c.reply);
        rig.Search(c.search);
        EXPECT_EQ(rig.w.AddressBoxes.line1.empty(), c.emptied) << c.name;
        EXPECT_EQ(rig.w.AddressBoxes.postcode.empty(), c.emptied) << c.name;
    }
}

TEST(Find, CaptionAfterEachKindOfReply) {
    struct Case {
        const char* name;
        std::string reply;  // empty: the server is not there
        const char* caption;
        std::size_t rows;
        FocusTarget focus;
    };
    const Case cases[] = {
        {"charged", SearchReply(kTwoRows, {{"Charged", "1"}}), "Charged, Please select address...", 2,
         FocusTarget::ResultsList},
        {"free", SearchReply(kTwoRows), "Please select address...", 2, FocusTarget::ResultsList},
        {"thoroughfare", SearchReply(kThoroughfareRow), "Please enter Building Name/Number", 0,
         FocusTarget::ThoroughfareEntry},
        {"no rows", SearchReply(""), "Nothing found!   Please try again...", 0, FocusTarget::SearchBox},
        {"refused", "<Confirm>No</Confirm><ErrorMessage>Account closed</ErrorMessage>",
         "Nothing found!   Please try again...", 0, FocusTarget::SearchBox},
        {"pop-up message", SearchReply(kTwoRows, {{"Pop_Message", "Server maintenance"}}),
         "Nothing found!   Please try again...", 0, FocusTarget::SearchBox},
        {"server not there", "", "Nothing found!   Please try again...", 0, FocusTarget::SearchBox},
    };
    // "refused" and "pop-up message" end as if nothing were found: the second has two rows in its
    // reply and still lists none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FindRig rig;
        if (c.reply.empty()) {
            // Only a loopback address on port 1 is tried, where this case expects nothing to
            // answer.
            rig.addresses.UseOnly("http://127.0.0.1:1/kestrolookupadmin");
        } else {
            rig.Reply(c.reply);
        }
        rig.w.lstItems = {"old row"};
        rig.Search("RG1 1AA");
        EXPECT_EQ(rig.w.Caption, c.caption);
        EXPECT_EQ(rig.w.lstItems.size(), c.rows);
        EXPECT_EQ(rig.w.Focus, c.focus);
        rig.ExpectIdle();
    }
}

TEST(Find, ChargedReplyFillsTheListTheIdsAndTheStatusArea) {
    FindRig rig;
    // The activation flags and host tag set here are expected to show in the request's cu and ho
    // parameters, checked below.
    rig.activation.CommandFlagT = true;
    rig.activation.ExtraDataFlag = true;
    rig.activation.HostTag = "HOST7";
    // The tip timer runs beforehand, so the test can see that a reply with a notice stops it.
    rig.timers.Start(kTipTimer, kTipMs);
    rig.Reply(SearchReply(kTwoRows, {{"Charged", "1"},
                                     {"Credits_Display_Text", "Only 3 credits left"},
                                     {"Credits_Display_Color", "1"},
                                     {"Credits_Display_Size", "14"},
                                     {"Credits_Display_Bold", "1"},
                                     {"Credits_Display_ShowButton", "1"},
                                     {"SmallMessageLine", "Read our news"},
                                     {"SmallMessageLineLink", "http://news.example"},
                                     {"CurrentProgVersionNo", "99.0101"}}));
    rig.Search("RG1 1AA, 12");

    // The text goes as typed (the wire form escapes its blanks and comma).
    const std::vector<std::string> requests = rig.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The search text is sent percent-escaped: "RG1 1AA, 12" goes out as RG1%201AA%2C%2012, with
    // each blank as %20 and the comma as %2C.
    EXPECT_NE(requests[0].find("&cu=UKTFZ&ho=HOST7&Postcode=RG1%201AA%2C%2012&ap="), std::string::npos) << requests[0];
    const LookupWindowState& w = rig.w;
    EXPECT_EQ(w.lstItems, (std::vector<std::string>{"1 High Street, Reading", "2 High Street, Reading"}));
    // Record ids sit at the same positions as their rows in the list.
    EXPECT_EQ(w.RecordIds.At(0), "7");
    EXPECT_EQ(w.RecordIds.At(1), "8");
    EXPECT_EQ(w.ResultCount, 2);
    EXPECT_EQ(w.SelectedRow, 0);
    EXPECT_EQ(w.Label9, "Only 3 credits left");
    EXPECT_TRUE(w.Label9Visible);
    EXPECT_TRUE(w.Label9Red);
    EXPECT_TRUE(w.Label9Bold);
    EXPECT_EQ(w.Label9FontSize, 14);
    EXPECT_TRUE(w.BuyCreditsVisible);
    EXPECT_EQ(w.TipsText, "Read our news");
    EXPECT_EQ(w.TipsLink, "http://news.example");
    EXPECT_TRUE(w.TipsUnderline);
    EXPECT_FALSE(rig.timers.Running(kTipTimer));
    EXPECT_TRUE(w.UpgradeMenuVisible);
    EXPECT_TRUE(rig.ui.questions.empty());
    EXPECT_EQ(rig.session.state.CurrentStep, "Find : 5 Update Screen with data from Server ");

    // The notice links to its page.
    rig.ui.steps.clear();
    // Clicking the notice hides the window first, then opens the notice's link.
    Tips_Click(rig.w, rig.find);
    EXPECT_EQ(rig.ui.steps.front(), "hide");
    EXPECT_EQ(rig.ui.opened, (std::vector<std::string>{"http://news.example"}));
}

// For a UK account a slip is put right before sending. "sw1a laa, 10" goes out as SW1A 1AA with ",
// 10" kept, the box shows the corrected text and the caption names it. Unchanged text and a US
// account get the plain caption.
TEST(Find, APostcodeTypedWithASlipIsSearchedCorrectedAndTheCaptionSaysSo) {
    const struct {
        const char* name;
        const char* country;
        const char* typed;
        const char* sent;  // the Postcode value of the request
        const char* box;
        const char* caption;
    } cases[] = {
        {"a slip in a UK account", "UK", "sw1a laa, 10", "SW1A%201AA%2C%2010", "SW1A 1AA, 10",
         "Searched for SW1A 1AA: Please select address..."},
        {"nothing to put right", "UK", "SW1A 1AA", "SW1A%201AA", "SW1A 1AA", "Please select address..."},
        {"a US account searches as typed", "US", "sw1a laa", "sw1a%20laa", "sw1a laa", "Please select address..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FindRig rig;
        rig.identity.CO_COUNTRY = c.country;
        rig.Reply(SearchReply(kTwoRows, {{"CO_COUNTRY", c.country}}));
        rig.Search(c.typed);
        ASSERT_EQ(rig.Requests().size(), 1u);
        EXPECT_NE(rig.Requests()[0].find(std::string("&Postcode=") + c.sent + "&"), std::string::npos) << rig.Requests()[0];
        EXPECT_EQ(rig.w.txtFind, c.box);
        EXPECT_EQ(rig.w.Caption, c.caption);
    }
}

// Versions 0.0001 either side of the program's own. std::to_string writes six decimals, so the
// offset survives into the reply, and only a strictly newer version shows the menu.
TEST(Find, UpgradeMenuShowsOnlyForANewerProgram) {
    struct Case { const char* name; double offset; bool visible; };
    const Case cases[] = {{"newer", 0.0001, true}, {"same", 0, false}, {"older", -0.0001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FindRig rig;
        const double own = ProgramVersionNumber(rig.session.state.Version);
        rig.Reply(SearchReply(kTwoRows, {{"CurrentProgVersionNo", std::to_string(own + c.offset)}}));
        rig.Search("RG1 1AA");
        EXPECT_EQ(rig.w.UpgradeMenuVisible, c.visible);
    }
}

// The record after the thoroughfare one is ignored. The frame takes the list's place, the result
// count is 1 though nothing is listed, and the search controls stay hidden until
// DisplayThoroughfareReset brings them back.
TEST(Find, ThoroughfareReplyFillsTheAddressFrameInsteadOfTheList) {
    FindRig rig;
    rig.Reply(SearchReply(kThoroughfareRow + Record("9", "not read")));
    rig.Search("RG1 1AA");
    const LookupWindowState& w = rig.w;
    EXPECT_TRUE(w.lstItems.empty());
    EXPECT_EQ(w.ResultCount, 1);
    EXPECT_TRUE(w.RowActionsEnabled);
    EXPECT_TRUE(w.ThoroughfareFrameVisible);
    EXPECT_FALSE(w.ResultsListVisible);
    EXPECT_FALSE(w.Label1Visible);
    EXPECT_FALSE(w.SearchBoxVisible);
    EXPECT_FALSE(w.FindButtonVisible);
    EXPECT_FALSE(w.Command9Visible);
    const AddressRecord& a = w.AddressBoxes;
    EXPECT_EQ(a.organisation, "");
    EXPECT_EQ(a.line1, "");
    EXPECT_EQ(a.line2, "High Street");
    EXPECT_EQ(a.line3, "Tilehurst");
    EXPECT_EQ(a.town, "Reading");
    EXPECT_EQ(a.county, "Berkshire");
    EXPECT_EQ(a.postcode, "RG1 1AA");
    EXPECT_EQ(a.country, "United Kingdom");
    EXPECT_EQ(a.id, "T1");
    EXPECT_EQ(w.RecordIds.At(0), "T1");

    DisplayThoroughfareReset(rig.w);
    EXPECT_FALSE(rig.w.ThoroughfareFrameVisible);
    EXPECT_TRUE(rig.w.ResultsListVisible);
    EXPECT_TRUE(rig.w.SearchBoxVisible);
    EXPECT_TRUE(rig.w.FindButtonVisible);
}

// With no credits left, charge option 2 shows the reseller message and asks nothing. Option 0 asks
// to buy: yes opens the buy page and logs the choice, and no shows the uninstall message and logs
// that choice.
TEST(Find, OutOfCreditsAsksToBuyUnlessAResellerSellsTheCredits) {
    struct Case {
        const char* name;
        int chargeOption;
        bool answer;
        std::vector<std::string> questions;
        std::string message;  // the last message shown
        std::vector<std::string> opened;
        std::string logged;  // in the activity log
    };
    const Case cases[] = {
        {"reseller", 2, true, {}, kContactResellerMessage, {}, ""},
        {"buys", 0, true, {OutOfCreditsQuestion()}, "", {"https://buy.example"}, "Run out of credits : Buy more"},
        {"does not buy", 0, false, {OutOfCreditsQuestion()}, UninstallMessage("C:\\Kestro"), {},
         "Run out of credits : Don't want to buy more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FindRig rig;
        rig.identity.CustomerChargeOption = static_cast<std::int16_t>(c.chargeOption);
        rig.identity.BuyMoreCreditsURL = "https://buy.example";
        rig.ui.answer = c.answer;
        rig.Reply(SearchReply(kTwoRows, {{"CreditsLeft", "0"},
                                         {"CO_CustomerChargeOption", std::to_string(c.chargeOption)},
                                         {"BuyMoreCredits", "https://buy.example"}}));
        rig.Search("RG1 1AA");
        // Every case hides the window before anything else.
        EXPECT_EQ(rig.ui.steps.front(), "hide");
        EXPECT_EQ(rig.ui.questions, c.questions);
        EXPECT_EQ(rig.ui.messages.empty() ? "" : rig.ui.messages.back().text, c.message);
        EXPECT_EQ(rig.ui.opened, c.opened);
        const std::string log = rig.files.Get("C:\\Kestro\\Activity1.log");
        if (c.logged.empty()) {
            EXPECT_EQ(log, "");
        } else {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        EXPECT_EQ(rig.w.lstItems.size(), 2u);  // the rows are listed all the same
    }
}

// A test search sends no request, yet the stopwatch start must still be taken, at or after the
// time read just before the search.
TEST(Find, ATestSearchStartsTheStopWatchAsAServerSearchDoes) {
    FindRig rig;
    rig.state.StopwatchOn = true;
    rig.w.txtFind = "ZZ99";
    const double before = rig.clock.MonotonicSeconds();
    Find(rig.w, false, rig.find);
    EXPECT_GE(rig.state.StopWatchStart, before);
}

TEST(Find, StopDuringASlowReplyEndsTheSearchAndOffersTheFirewallPage) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "yes" : "no");
        FindRig rig;
        rig.ui.answer = answer;
        // The server holds the request without answering, so Find waits and lets ProcessEvents
        // run.
        rig.NoReply();
        std::string captionWhileWaiting;
        bool timerWhileWaiting = false;
        int presses = 0;
        // Runs while Find waits. The first call after the request has reached the server records
        // the button state, then calls Find again, which the STOP caption turns into a stop.
        rig.transport.ProcessEvents = [&] {
            // STOP once the server holds the request (pressed earlier, the request may never leave).
            if (presses > 0 || rig.Requests().empty()) return;
            ++presses;
            captionWhileWaiting = rig.w.FindButtonCaption;
            timerWhileWaiting = rig.timers.Running(kStopButtonTimer);
            Find(rig.w, false, rig.find);  // the user presses STOP
        };
        rig.Search("RG1 1AA");
        EXPECT_EQ(captionWhileWaiting, "STOP");
        EXPECT_TRUE(timerWhileWaiting);
        EXPECT_TRUE(rig.transport.LastStopped());
        // The stop question only: no internet advice after it.
        EXPECT_EQ(rig.ui.questions, std::vector<std::string>{StoppedLookupQuestion()});
        // The firewall page opens only when the stop question is answered yes.
        EXPECT_EQ(rig.ui.opened.size(), answer ? 1u : 0u);
        EXPECT_EQ(rig.Requests().size(), 1u);
        EXPECT_EQ(rig.w.Caption, "Nothing found!   Please try again...");
        EXPECT_FALSE(rig.w.StopRequested);
        rig.ExpectIdle();
    }
}

// Two intervals give two ticks, and each runs events while the caption reads STOP. Once the
// caption reads Find, a tick is still claimed but runs nothing, and another timer's id is not
// claimed.
TEST(Find, StopTimerLetsEventsRunOnlyWhileTheButtonIsStop) {
    FindRig rig;
    int runs = 0;
    rig.find.processEvents = [&runs] { ++runs; };
    STOP_Button_Start(rig.w, rig.timers);
    EXPECT_EQ(rig.timers.Interval(kStopButtonTimer), kStopButtonMs);
    rig.timers.Advance(2 * kStopButtonMs, [&](int id) { EXPECT_TRUE(StopButtonTimerTick(id, rig.w, rig.find)); });
    EXPECT_EQ(runs, 2);
    rig.w.FindButtonCaption = "Find";
    EXPECT_TRUE(StopButtonTimerTick(kStopButtonTimer, rig.w, rig.find));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(StopButtonTimerTick(kTipTimer, rig.w, rig.find));
}

// 2502 records, with ids 0 to 2501. The id table takes 2501 of them, so rows 0 to 2500 stay
// listed, the record with id 2501 is logged as an error, and the success caption is not shown.
TEST(Find, TheRowBeyondTheRecordIdTableEndsTheSearchAsAnErrorKeepingTheRowsListed) {
    FindRig rig;
    std::string rows;
    for (int i = 0; i < 2502; ++i) rows += Record(std::to_string(i), "Row " + std::to_string(i));
    rig.Reply(SearchReply(rows));
    rig.Search("RG1");
    ASSERT_EQ(rig.w.lstItems.size(), 2501u);
    EXPECT_EQ(rig.w.lstItems.back(), "Row 2500");
    EXPECT_EQ(rig.w.RecordIds.At(2500), "2500");
    EXPECT_NE(rig.ErrorLog().find("2501"), std::string::npos) << rig.ErrorLog();
    EXPECT_NE(rig.w.Caption, "Please select address...");
    rig.ExpectIdle();
}

// While the list has the focus, the Find button chooses the selected row (1 here) and does not
// search. Once the focus leaves, it searches, and ZZ99 lists the 19 test rows.
TEST(Find, FindButtonSelectsTheRowWhileTheListHasTheFocus) {
    FindRig rig;
    rig.w.txtFind = "ZZ99";
    rig.w.lstItems = {"a", "b"};
    rig.w.SelectedRow = 1;
    lstItems_GotFocus(rig.w);
    Command6_Click(rig.w, rig.find);
    EXPECT_EQ(rig.selected, std::vector<int>{1});
    EXPECT_EQ(rig.w.lstItems.size(), 2u);  // no search

    lstItems_LostFocus(rig.w);
    Command6_Click(rig.w, rig.find);
    EXPECT_EQ(rig.selected.size(), 1u);
    EXPECT_EQ(rig.w.lstItems.size(), 19u);  // searched
}

// Which component search runs depends on the data files present and the thoroughfare menu. The
// full-address search is used unless the menu is checked or only the thoroughfare file exists. A
// checked menu without the thoroughfare file asks nothing, leaves the caption at Startup and shows
// a message.
TEST(Find, LocalDataSearches) {
    struct Case {
        const char* name;
        bool fullFile, thoroughfareFile, menuChecked, found;
        std::vector<std::string> rows;
        std::string errorMessage;
        std::string call;  // what the component was asked; empty for nothing
        std::string caption;
        std::string label9;
        std::string message;  // the message shown, if any
    };
    const Case cases[] = {
        {"full address", true, true, false, true, {"1 Mill Lane", "2 Mill Lane"}, "", "full RG1 1AA",
         "Please select address...", "Local Data : Full Address licensed", ""},
        {"full address, no rows", true, false, false, true, {}, "", "full RG1 1AA", "Nothing found...",
         "Local Data : Full Address licensed", ""},
        {"full address, component error", true, false, false, false, {}, "file locked", "full RG1 1AA",
         "Nothing found...", "Local Data : Full Address licensed", "licensed\r\nfile locked"},
        {"thoroughfare by the menu", true, true, true, true, {}, "", "thoroughfare RG1 1AA",
         "Please enter Building Name/Number", "Local Data : Thoroughfare Address licensed", ""},
        {"thoroughfare, the only file", false, true, false, true, {}, "", "thoroughfare RG1 1AA",
         "Please enter Building Name/Number", "Local Data : Thoroughfare Address licensed", ""},
        {"thoroughfare, not found", false, true, false, false, {}, "no such street", "thoroughfare RG1 1AA",
         "Nothing found...", "", "licensed\r\nno such street"},
        {"thoroughfare file missing", true, false, true, true, {}, "", "", "Startup", "",
         "You do not have the Throughfare data download into directory C:\\Kestro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FindRig rig;
        ProgramState& state = rig.session.state;
        state.LocalDataMode = true;
        state.LocalFullData = c.fullFile;
        state.LocalThoroughfareData = c.thoroughfareFile;
        rig.find.thoroughfareChecked = c.menuChecked;
        rig.localData.found = c.found;
        rig.localData.rows = c.rows;
        // A failed search shows the component's credits text and its error message on two lines,
        // e.g. "licensed\r\nfile locked". A failed thoroughfare search also leaves Label9 empty.
        rig.localData.errorMessage = c.errorMessage;
        // The frame test below expects the second field in line2, the sixth as the postcode and
        // the seventh as the country.
        rig.localData.address = {"", "Mill Lane", "", "Reading", "Berkshire", "RG1 1AA", "England"};
        rig.Search("RG1 1AA");
        EXPECT_EQ(rig.localData.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
        EXPECT_EQ(rig.w.Caption, c.caption);
        EXPECT_EQ(rig.w.lstItems, c.rows);
        EXPECT_EQ(rig.w.Label9, c.label9);
        EXPECT_EQ(rig.ui.messages.empty() ? "" : rig.ui.messages.back().text, c.message);
        // Every local search sets the credits line to size 12.
        EXPECT_EQ(rig.w.Label9FontSize, 12);
        EXPECT_TRUE(rig.Requests().empty());
        rig.ExpectIdle();
        // Only the full-address cases check focus and selection; rfind from position 0 tests that
        // the call starts with "full".
        if (c.call.rfind("full", 0) == 0) {
            // Listed rows leave the first chosen and the list in focus, as a server search does.
            EXPECT_EQ(rig.w.Focus, c.rows.empty() ? FocusTarget::SearchBox : FocusTarget::ResultsList);
            EXPECT_EQ(rig.w.SelectedRow, c.rows.empty() ? -1 : 0);
        }
    }
    // Without its component a local-data installation lists nothing and still asks no server.
    {
        FindRig rig;
        rig.session.state.LocalDataMode = true;
        rig.session.state.LocalFullData = true;
        // A local-data setup with no component at all.
        rig.find.localData = nullptr;
        rig.Search("RG1 1AA");
        EXPECT_TRUE(rig.w.lstItems.empty());
        EXPECT_TRUE(rig.Requests().empty());
    }
    // A thoroughfare address goes into the frame.
    FindRig rig;
    rig.session.state.LocalDataMode = true;
    rig.session.state.LocalThoroughfareData = true;
    rig.localData.address = {"", "Mill Lane", "", "Reading", "Berkshire", "RG1 1AA", "England"};
    rig.Search("RG1 1AA");
    EXPECT_TRUE(rig.w.ThoroughfareFrameVisible);
    EXPECT_EQ(rig.w.AddressBoxes.line2, "Mill Lane");
    EXPECT_EQ(rig.w.AddressBoxes.postcode, "RG1 1AA");
    EXPECT_EQ(rig.w.AddressBoxes.country, "England");
    EXPECT_TRUE(rig.w.RowActionsEnabled);
}

}  // namespace
}  // namespace kestro
