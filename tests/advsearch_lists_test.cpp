// The advanced search's lookup lists: the download and its files, the version check and its
// marker, filling the three boxes one per timer tick, and broken or missing list files; over fake
// files and a scripted server.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "advsearch/advsearch_timer_ids.h"
#include "advsearch/lookup_lists.h"
#include "fixtures/fake_services.h"
#include "fixtures/scripted_ui.h"
#include "platform/fake/fake_window_timers.h"
#include "server/server_link.h"
#include "server/transport.h"

namespace kestro {
namespace {

using Strings = std::vector<std::string>;

// Answers each GET with the next scripted body; with none left the transfer fails ("TimeOut").
class ScriptedServer : public HttpClient {
public:
    // Bodies are handed out in order, one per GET. URLs are recorded even when no reply is left.
    std::deque<std::string> replies;
    Strings urls;

    HttpResult Get(const HttpGet& request, const std::function<bool()>&) override {
        urls.push_back(request.url);
        HttpResult result;
        // A default result with no body stands for the failed transfer.
        if (replies.empty()) return result;
        result.outcome = HttpOutcome::Complete;
        result.status = 200;
        result.body = replies.front();
        replies.pop_front();
        return result;
    }
};

class ScriptedQuestion : public InformationQuestion {
public:
    bool answer = true;
    Strings asked;
    // Each question is recorded as "caption: text". The fixed answer lets tests choose both
    // outcomes.
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        asked.push_back(caption + ": " + text);
        return answer;
    }
};

// List replies use capitalised tags, unlike the search reply: A holds postcode areas, T towns and
// O counties, each as a comma-separated list.
std::string ListsReply(const std::string& version, const std::string& areas, const std::string& towns,
                       const std::string& counties) {
    return "<Confirm>Yes</Confirm>\r\n<LookupListVersion>" + version + "</LookupListVersion>\r\n<A>" + areas +
           "</A>\r\n<T>" + towns + "</T>\r\n<O>" + counties + "</O>\r\n";
}

// Version 7.2 with three areas, three towns and two counties.
const std::string kGoodLists = ListsReply("7.2", "BA,BS,LS", "Bath,Bristol,Leeds", "Avon,West Yorkshire");

constexpr const char* kListFile = "C:\\Kestro\\lookup.xml";
constexpr const char* kVersionFile = "C:\\Kestro\\lookupVersion.xml";
constexpr const char* kUpdateFile = "C:\\Kestro\\lookupUpdate.xml";

// The form of lookupVersion.xml and of the update marker. Both hold one version.
std::string VersionFile(const std::string& version) {
    return "<?xml version=\"1.0\" ?><data><LookupListVersion>" + version + "</LookupListVersion></data>\r\n";
}

// FakeServices provides the files, clock, state and services. Members are built in declaration
// order, so each one exists before the member that takes it.
class Lists : public ::testing::Test, protected FakeServices {
protected:
    ScriptedServer server;
    Transport transport{server, files, clock};
    ServerAddresses addresses;
    testing::ScriptedUi ui;
    ServerLink link{services, transport, addresses, ui};
    FakeWindowTimers timers;
    ScriptedQuestion question;
    LookupLists lists{link, timers, question};
    // The window as it was each time the lists asked it to show their state.
    Strings shown;

    Lists() {
        state.InstallPath = "C:\\Kestro";
        addresses.UseOnly("http://lists.test");
        lists.SetPath(state.InstallPath);
        // Records the window's visibility and busy caption each time the lists report a change, so
        // tests can check the order of the steps.
        lists.Changed = [this] {
            shown.push_back(std::string(lists.window.WindowHidden ? "hidden" : "shown") + " '" +
                            lists.window.BusyCaption + "'");
        };
    }

    // Runs the load timer until it stops.
    void LoadBoxes() {
        // Ten ticks bound the loop in case the timer never stops. Three are enough to fill the
        // boxes.
        for (int ticks = 0; ticks < 10 && timers.Running(kLoadCombosTimer); ++ticks)
            timers.Fire(kLoadCombosTimer, [this](int) { lists.LoadTimer_Tick(); });
    }
    Strings Messages() const {
        Strings out;
        for (const auto& m : ui.messages) out.push_back(m.caption + ": " + m.text);
        return out;
    }
    std::string ErrorLog() const { return files.Get("C:\\Kestro\\Error1.log"); }
};

// Entries are split at commas and trimmed, and the first empty entry ends the list. Example:
// "Bath, ,Leeds" adds only "Bath". Entries are appended after what the box already held, which is
// why "kept" stays first.
TEST(LoadCombo, AddsTrimmedEntriesUpToTheFirstEmptyOne) {
    struct Case {
        const char* name;
        const char* list;
        Strings expected;
    };
    const Case cases[] = {
        {"an empty entry ends the list", "Bath,Bristol,,Leeds", {"Bath", "Bristol"}},
        {"the last entry is the text left", "Bath,Bristol", {"Bath", "Bristol"}},
        {"blanks around entries go", "  Bath , Bristol  ", {"Bath", "Bristol"}},
        {"an entry of blanks is empty", "Bath, ,Leeds", {"Bath"}},
        {"a trailing comma adds nothing", "Bath,", {"Bath"}},
        {"a leading comma empties the list", ",Bath", {}},
        {"blanks inside an entry stay", "West Yorkshire", {"West Yorkshire"}},
        {"no list, no entries", "", {}},
    };
    for (const auto& c : cases) {
        Strings box{"kept"};
        LookupLists::loadCombo(c.list, box);
        Strings expected{"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(box, expected) << c.name;
    }
}

// A list is whole only if it has a closed LookupListVersion and at least one closed A, T or O
// list. A page, a time-out text or a cut-off reply fails.
TEST(LookupListFiles, AWholeListNeedsItsVersionAndAtLeastOneClosedList) {
    struct Case {
        const char* name;
        std::string text;
        bool whole;
    };
    const Case cases[] = {
        {"the server's reply", kGoodLists, true},
        {"one list is enough", "<LookupListVersion>1</LookupListVersion><T>Bath</T>", true},
        {"no version", "<A>BA</A><T>Bath</T><O>Avon</O>", false},
        {"a version without its end", "<A>BA</A><LookupListVersion>1", false},
        {"no list at all", "<LookupListVersion>1</LookupListVersion>", false},
        {"cut off inside the last list", kGoodLists.substr(0, kGoodLists.find("West")), false},
        {"a page instead of lists", "<html><body>Service unavailable</body></html>", false},
        {"the transport's time-out", "TimeOut", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWholeLookupList(c.text), c.whole) << c.name;
}

// Each call makes one request to GetLookups.aspx?datatype=1, showing a busy caption and then
// clearing it. Only a whole list is stored: the reply goes to lookup.xml and its version to
// lookupVersion.xml. Otherwise both old files are kept. Messages are informational, and quiet
// suppresses them.
TEST_F(Lists, UpdateListStoresTheReplyAndItsVersionAndSaysSoUnlessQuiet) {
    struct Case {
        const char* name;
        std::string reply;
        bool quiet;
        bool updated;
        Strings messages;
    };
    const std::string updated = "Advanced Search: The Lookup List has been updated...";
    const std::string notUpdated = "Advanced Search: The Lookup List was not updated properly, please try later...";
    const Case cases[] = {
        {"lists, told", kGoodLists, false, true, {updated}},
        {"lists, quiet", kGoodLists, true, true, {}},
        {"a refusal, told", "<Confirm>No</Confirm><ErrorMessage>Busy</ErrorMessage>", false, false, {notUpdated}},
        {"a refusal, quiet", "<Confirm>No</Confirm>", true, false, {}},
        {"lists cut off on the way", kGoodLists.substr(0, 60), false, false, {notUpdated}},
    };
    for (const auto& c : cases) {
        files.Put(kListFile, "old lists");
        files.Put(kVersionFile, VersionFile("7.1"));
        ui.messages.clear();
        shown.clear();
        server.urls.clear();
        server.replies = {c.reply};

        // The return value says whether the new lists were stored.
        EXPECT_EQ(lists.UpdateList(c.quiet), c.updated) << c.name;
        EXPECT_EQ(server.urls, Strings{"http://lists.test/XMLService/GetLookups.aspx?datatype=1"}) << c.name;
        EXPECT_EQ(shown, (Strings{"shown 'Downloading Data, please wait...'", "shown ''"})) << c.name;
        EXPECT_EQ(Messages(), c.messages) << c.name;
        for (const auto& m : ui.messages) EXPECT_EQ(m.icon, MessageIcon::Information) << c.name;
        EXPECT_EQ(files.Get(kListFile), c.updated ? c.reply : "old lists") << c.name;
        EXPECT_EQ(files.Get(kVersionFile), VersionFile(c.updated ? "7.2" : "7.1")) << c.name;
        EXPECT_EQ(lists.GetLookupListVersion(), c.updated ? "7.2" : "7.1") << c.name;
    }
    EXPECT_EQ(lists.window.BusyCaption, "");
}

// The write failure is reported even though quiet was asked for, and it names the file. No version
// file exists in this test, so the version reads empty.
TEST_F(Lists, UpdateListThatCannotWriteSaysWhichFileAndKeepsTheOldOnes) {
    files.Put(kListFile, "old lists");
    files.FailWrites(true);
    server.replies = {kGoodLists};
    EXPECT_FALSE(lists.UpdateList(true));
    EXPECT_EQ(Messages(), Strings{"Advanced Search: An error occured trying to write to file C:\\Kestro\\lookup.xml "
                                  "which is needed for the Advanced Lookup functionality!   Please allow access "
                                  "to this file."});
    EXPECT_EQ(files.Get(kListFile), "old lists");
    EXPECT_EQ(lists.GetLookupListVersion(), "");
}

// Only the first non-empty version seen by a LookupLists is compared with the stored one, and a
// difference writes the marker holding the new version. Each case uses its own services and
// LookupLists so the once-only check starts afresh.
TEST_F(Lists, TheVersionIsCheckedOncePerRunAndADifferentOneLeavesTheMarker) {
    struct Case {
        const char* name;
        Strings serverVersions;  // of the search replies of one run, in order
        std::string marker;      // lookupUpdate.xml afterwards
    };
    const Case cases[] = {
        {"the stored version writes no marker", {"7.1"}, ""},
        {"a newer version writes the marker", {"7.2"}, VersionFile("7.2")},
        {"only the first reply of a run is compared", {"7.1", "7.2"}, ""},
        {"a reply without a version does not count", {"", "7.3"}, VersionFile("7.3")},
    };
    for (const auto& c : cases) {
        FakeServices run;
        run.state.InstallPath = "C:\\Kestro";
        run.files.Put(kVersionFile, VersionFile("7.1"));
        ServerLink runLink{run.services, transport, addresses, ui};
        LookupLists runLists{runLink, timers, question};
        runLists.SetPath("C:\\Kestro");
        for (const auto& v : c.serverVersions) runLists.CheckForAddressUpdates(v);
        EXPECT_EQ(run.files.Get(kUpdateFile), c.marker) << c.name;
    }
}

// The first search of a run, before the lists were ever downloaded, finds no stored version and leaves
// the marker; the download at the panel's first use fetches the current lists and takes it away.
TEST_F(Lists, TheFirstDownloadTakesAwayTheMarkerOfTheSearchBeforeIt) {
    lists.CheckForAddressUpdates("7.2");
    ASSERT_TRUE(files.Exists(kUpdateFile));
    server.replies = {kGoodLists};
    lists.loadcombodata();
    EXPECT_FALSE(files.Exists(kUpdateFile));
    EXPECT_FALSE(lists.window.LoadNewListsVisible);
}

// The list file is present, so loading makes no request, and the marker alone shows the button.
// KillUpdateFlag deletes the marker. Calling it when no marker exists is harmless and logs
// nothing.
TEST_F(Lists, TheMarkerShowsTheButtonUntilKillUpdateFlag) {
    files.Put(kListFile, kGoodLists);
    files.Put(kVersionFile, VersionFile("7.1"));
    lists.CheckForAddressUpdates("7.2");
    lists.loadcombodata();
    EXPECT_TRUE(lists.window.LoadNewListsVisible);
    lists.KillUpdateFlag();
    EXPECT_FALSE(files.Exists(kUpdateFile));
    lists.KillUpdateFlag();  // none left: nothing to do, nothing logged
    lists.loadcombodata();
    EXPECT_FALSE(lists.window.LoadNewListsVisible);
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_TRUE(server.urls.empty());
}

TEST_F(Lists, AMarkerThatCannotBeWrittenIsReported) {
    files.FailWrites(true);
    lists.CheckForAddressUpdates("7.2");
    EXPECT_EQ(Messages(), Strings{"Advanced Search: An error occured trying to create file "
                                  "C:\\Kestro\\lookupUpdate.xml which is needed for the Advanced Lookup "
                                  "functionality!"});
}

// Loading starts a 250 ms timer. Each tick fills one box in turn (counties, towns, then postcode
// areas) and the third tick stops the timer. Boxes that are already filled are not reloaded, even
// when the file has changed.
TEST_F(Lists, TheBoxesFillOnePerTickCountiesTownsThenPostcodeAreas) {
    files.Put(kListFile, kGoodLists);
    lists.loadcombodata();
    EXPECT_EQ(timers.Interval(kLoadCombosTimer), 250u);
    EXPECT_TRUE(lists.window.LoadTimerOn);

    Strings filled;
    const auto tick = [&] {
        timers.Advance(250, [this](int id) {
            if (id == kLoadCombosTimer) lists.LoadTimer_Tick();
        });
        filled.push_back(std::to_string(lists.window.Counties.size()) + " " +
                         std::to_string(lists.window.Towns.size()) + " " +
                         std::to_string(lists.window.PostcodeAreas.size()));
    };
    tick();
    tick();
    tick();
    EXPECT_EQ(filled, (Strings{"2 0 0", "2 3 0", "2 3 3"}));
    EXPECT_FALSE(timers.Running(kLoadCombosTimer));
    EXPECT_FALSE(lists.window.LoadTimerOn);
    EXPECT_EQ(lists.window.Counties, (Strings{"Avon", "West Yorkshire"}));
    EXPECT_EQ(lists.window.PostcodeAreas, (Strings{"BA", "BS", "LS"}));

    // Filled boxes are not read again.
    files.Put(kListFile, ListsReply("8", "ZZ", "Nowhere", "Nowhere"));
    lists.loadcombodata();
    EXPECT_FALSE(timers.Running(kLoadCombosTimer));
    EXPECT_EQ(lists.window.PostcodeAreas, (Strings{"BA", "BS", "LS"}));
}

// A missing, empty or broken list file is downloaded once, quietly, with the window hidden, and
// shown again at the end. No message box appears. A broken file is logged even when the download
// succeeds, while a missing or empty one is logged only when the download fails.
TEST_F(Lists, AMissingOrBrokenListFileIsFetchedQuietlyOnceWithTheWindowHidden) {
    struct Case {
        const char* name;
        const char* file;  // lookup.xml before; nullptr: none
        Strings replies;
        int requests;
        Strings towns;
        bool logged;
    };
    const std::string cut = kGoodLists.substr(0, kGoodLists.find("Leeds"));
    const Case cases[] = {
        {"missing, downloaded", nullptr, {kGoodLists}, 1, {"Bath", "Bristol", "Leeds"}, false},
        {"missing, the server refuses", nullptr, {"<Confirm>No</Confirm>"}, 1, {}, true},
        {"missing, no server", nullptr, {}, 1, {}, true},
        {"an empty file counts as missing", "", {kGoodLists}, 1, {"Bath", "Bristol", "Leeds"}, false},
        {"cut off, fetched again", cut.c_str(), {kGoodLists}, 1, {"Bath", "Bristol", "Leeds"}, true},
        {"not a list file, fetched again", "<html>Not Found</html>", {kGoodLists}, 1, {"Bath", "Bristol", "Leeds"},
         true},
        {"cut off, and the server fails too", cut.c_str(), {"TimeOut"}, 1, {}, true},
    };
    for (const auto& c : cases) {
        FakeServices run;
        run.state.InstallPath = "C:\\Kestro";
        if (c.file) run.files.Put(kListFile, c.file);
        ScriptedServer runServer;
        runServer.replies.assign(c.replies.begin(), c.replies.end());
        Transport runTransport{runServer, run.files, run.clock};
        testing::ScriptedUi runUi;
        ServerLink runLink{run.services, runTransport, addresses, runUi};
        FakeWindowTimers runTimers;
        LookupLists runLists{runLink, runTimers, question};
        runLists.SetPath("C:\\Kestro");
        Strings windowSteps;
        // Records only visibility, since the busy caption is not checked here.
        runLists.Changed = [&] { windowSteps.push_back(runLists.window.WindowHidden ? "hidden" : "shown"); };

        runLists.loadcombodata();
        for (int i = 0; i < 3 && runTimers.Running(kLoadCombosTimer); ++i)
            runTimers.Fire(kLoadCombosTimer, [&](int) { runLists.LoadTimer_Tick(); });

        EXPECT_EQ(static_cast<int>(runServer.urls.size()), c.requests) << c.name;
        EXPECT_EQ(windowSteps, (Strings{"hidden", "hidden", "hidden", "shown"})) << c.name;
        EXPECT_TRUE(runUi.messages.empty()) << c.name;
        EXPECT_EQ(runLists.window.Towns, c.towns) << c.name;
        EXPECT_EQ(runLists.window.PostcodeAreas.empty(), c.towns.empty()) << c.name;
        EXPECT_EQ(run.files.Get("C:\\Kestro\\Error1.log").empty(), !c.logged) << c.name;
    }
}

// The user's download asks first, and a "no" changes nothing. A "yes" downloads and says so,
// deletes the marker, hides the button, asks for focus on the first input and refills the boxes
// from the new file.
TEST_F(Lists, LoadUpdatedListAsksThenDownloadsAndRefillsTheBoxes) {
    files.Put(kListFile, ListsReply("7.1", "BA", "Bath", "Avon"));
    files.Put(kVersionFile, VersionFile("7.1"));
    files.Put(kUpdateFile, VersionFile("7.2"));
    lists.loadcombodata();
    LoadBoxes();
    ASSERT_TRUE(lists.window.LoadNewListsVisible);

    question.answer = false;
    lists.LoadUpdatedList();
    EXPECT_EQ(question.asked,
              Strings{"Advanced Search: This option will download a new 'Lookup List' for the Advanced search "
                      "functionality.\r\n\r\nThis will only take a few seconds!  Continue?"});
    EXPECT_TRUE(server.urls.empty());
    EXPECT_TRUE(files.Exists(kUpdateFile));

    question.answer = true;
    server.replies = {kGoodLists};
    lists.LoadUpdatedList();
    LoadBoxes();
    EXPECT_EQ(server.urls.size(), 1u);
    EXPECT_EQ(Messages(), Strings{"Advanced Search: The Lookup List has been updated..."});
    EXPECT_FALSE(files.Exists(kUpdateFile));
    EXPECT_FALSE(lists.window.LoadNewListsVisible);
    EXPECT_TRUE(lists.window.FocusFirstVisibleInput);
    EXPECT_EQ(lists.window.Towns, (Strings{"Bath", "Bristol", "Leeds"}));
    EXPECT_EQ(lists.GetLookupListVersion(), "7.2");
}

// With no reply scripted the download fails, so the button and marker stay for another attempt and
// focus is not moved.
TEST_F(Lists, AFailedUserDownloadKeepsTheButtonAndTheMarker) {
    files.Put(kUpdateFile, VersionFile("7.2"));
    lists.window.LoadNewListsVisible = true;
    lists.LoadUpdatedList();  // no server
    EXPECT_EQ(Messages(), Strings{"Advanced Search: The Lookup List was not updated properly, please try later..."});
    EXPECT_TRUE(files.Exists(kUpdateFile));
    EXPECT_TRUE(lists.window.LoadNewListsVisible);
    EXPECT_FALSE(lists.window.FocusFirstVisibleInput);
}

// 100,000 comma-separated towns all load through the timer ticks, and the last entry survives
// intact.
TEST_F(Lists, AHundredThousandTownsLoad) {
    std::string towns;
    for (int i = 0; i < 100000; ++i) towns += (i ? "," : "") + std::string("Town ") + std::to_string(i);
    files.Put(kListFile, ListsReply("9", "BA", towns, "Avon"));
    lists.loadcombodata();
    LoadBoxes();
    ASSERT_EQ(lists.window.Towns.size(), 100000u);
    EXPECT_EQ(lists.window.Towns.back(), "Town 99999");
}

// Leaving a box accepts empty text or an exact entry of that same box. Anything else keeps focus,
// shows the warning and beeps once.
TEST_F(Lists, LeavingABoxTakesOnlyAWholeEntry) {
    files.Put(kListFile, kGoodLists);
    lists.loadcombodata();
    LoadBoxes();
    struct Case {
        const char* name;
        ListBox box;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"an entry", ListBox::Town, "Bristol", false},
        {"nothing typed", ListBox::Town, "", false},
        {"a prefix of an entry", ListBox::Town, "Bri", true},
        {"an entry of another box", ListBox::PostcodeArea, "Bath", true},
        {"a county with its blank", ListBox::County, "West Yorkshire", false},
    };
    for (const auto& c : cases) {
        ui.steps.clear();
        const LeavingCheck check = lists.Inp_Validate(c.box, c.text);
        EXPECT_EQ(check.keepFocus, c.refused) << c.name;
        EXPECT_EQ(check.warning, c.refused ? "Can only select values from the list!" : "") << c.name;
        EXPECT_EQ(ui.steps, c.refused ? Strings{"beep"} : Strings{}) << c.name;
    }
}

}  // namespace
}  // namespace kestro
