// The advanced search: the request as it arrives at the server, the reply's fields and items, the
// results tree, the criteria check with its summary and length rules, Find's outcomes and the
// double-click in the tree. Hostile replies are read whole, quickly and without a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "advsearch/advanced_criteria.h"
#include "advsearch/advanced_find.h"
#include "advsearch/kestro_postcode.h"
#include "advsearch/results_tree.h"
#include "fixtures/lookup_server_process.h"
#include "fixtures/lookup_server_requests.h"
#include "fixtures/server_rig.h"

namespace kestro {
namespace {

using testing::ServerRig;

// Test rig over ServerRig. Members are built in declaration order, so search, caption and versions
// already exist when find binds to them. Each version that find passes on is appended to versions,
// which lets tests count how many replies reported a list version.
struct AdvancedRig : ServerRig {
    KestroPostCode search{link, talk, identity};
    AdvancedPanelState panel;
    std::string caption = "Kestro Postcode Lookup - Notepad";
    std::vector<std::string> versions;
    AdvancedFindServices find{search, ui, caption,
                              [this](const std::string& v) { versions.push_back(v); }};

    AdvancedRig() {
        // The ampersand and blank in the password make its encoding visible in every expected
        // query as ps=pa%26ss%20w.
        identity.COID = 51234;
        identity.CO_Password = "pa&ss w";
        system.user = "jsmith";
        // With the panel visible, a refused search reports into the panel's warnings rather than a
        // message box. Tests that need the box set this back to false.
        panel.Visible = true;
    }
    // The request without the base address.
    std::string Request(const AdvancedCriteria& c) {
        // Init runs before every request. The base address is cut off by its length, so expected
        // strings can start at the page path whichever server address the rig uses.
        search.Init();
        const std::string address = search.AdvancedRequest(c);
        return address.substr(addresses.BaseAddress().size());
    }
};

// A confirmed reply carrying list version 7 and an empty error. Tests that expect "7" in versions
// rely on this fixed value.
std::string Reply(const std::string& count, const std::string& records, const std::string& confirm = "Yes") {
    return "<confirm>" + confirm + "</confirm><pop_message></pop_message><lookuplistversion>7</lookuplistversion>"
           "<credits_display_text>Lookup Credits: 40</credits_display_text><errormessage></errormessage>"
           "<recordcount>" + count + "</recordcount><records>" + records + "</records>";
}

// Every item left, as "h:text" or "l:text#id", joined by " / ".
std::string Items(KestroPostCode& search) {
    // Drains the search's item stream. Each call hands out the next item, and an empty item ends
    // the walk, so a second call to Items on the same search yields "".
    std::string out;
    for (AdvancedItem item = search.GetFullAddressLineForSelectionAdv(); !item.empty();
         item = search.GetFullAddressLineForSelectionAdv()) {
        if (!out.empty()) out += " / ";
        out += item.Kind + ":" + item.Text;
        // Only lines carry an id. A line whose id never came still prints a trailing "#".
        if (item.Kind == "l") out += "#" + item.Id;
    }
    return out;
}

// The tree one node a line: a leaf under a heading is indented; a heading shows "+" when expanded
// and "-" when collapsed.
std::string Drawn(const ResultsTree& tree) {
    std::string out;
    for (const ResultsNode& n : tree.Nodes) {
        // Only a node with a parent is indented, so a line placed at the root prints flush left
        // like a heading.
        out += n.Parent == kNoParent ? "" : "  ";
        out += n.Key + " " + n.Text;
        if (n.Heading) out += n.Expanded ? " +" : " -";
        out += "\n";
    }
    return out;
}

// The blanks around the first line's text check that item texts are trimmed.
const char* const kOneStreet = "<h>High Street, Bath</h><l> 1 High Street </l><id>11</id>"
                               "<l>2 High Street</l><id>12</id><l>Flat 3, 5 High Street</l><id>13</id>";

// Parameters always come in the order coid, ps, company, house, street, town, county,
// postcodearea, username. Criteria are given in the order organisation, building, street, town,
// county, postcode area. An empty criterion adds no parameter.
TEST(AdvancedSearchRequest, LeavesOutEmptyCriteriaAndEncodesEveryValue) {
    const std::string page = "/xmlservice/SearchForAddressAdv.aspx";
    const struct {
        const char* name;
        AdvancedCriteria criteria;
        std::string query;
    } cases[] = {
        {"no criteria: account, password and user only", {}, "?coid=51234&ps=pa%26ss%20w&username=jsmith"},
        {"every criterion, in order",
         {"Acme Ltd", "12", "high st*", "Bath", "Avon", "BA1"},
         "?coid=51234&ps=pa%26ss%20w&company=Acme%20Ltd&house=12&street=high%20st%2A&town=Bath&county=Avon"
         "&postcodearea=BA1&username=jsmith"},
        {"an ampersand in an organisation adds no parameter",
         {"Smith & Sons&town=Leeds", "", "", "", "", "BA1"},
         "?coid=51234&ps=pa%26ss%20w&company=Smith%20%26%20Sons%26town%3DLeeds&postcodearea=BA1&username=jsmith"},
        {"only the filled criteria", {"", "", "Mill Lane", "", "Kent", ""},
         "?coid=51234&ps=pa%26ss%20w&street=Mill%20Lane&county=Kent&username=jsmith"},
    };
    // A fresh rig per case keeps one request's state out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        EXPECT_EQ(rig.Request(c.criteria), page + c.query);
    }
}

// The value of confirm is compared without regard to case, but tag names must match in lower case.
// The count falls back to 0 when it is empty, not a number, or too big for an int. Without a
// confirm tag, the whole reply text becomes ErrorMessage.
TEST(AdvancedSearchReply, ReadsTheFieldsWithTheCountAndConfirmRules) {
    const struct {
        const char* name;
        std::string reply;
        bool confirmed;
        int count;
        std::string pop, error, version, credits;
    } cases[] = {
        {"confirmed in any case", Reply("3", kOneStreet, "yEs"), true, 3, "", "", "7", "Lookup Credits: 40"},
        {"refused with the server's texts",
         "<confirm>No</confirm><pop_message>Sorry</pop_message><errormessage>Incorrect Password</errormessage>",
         false, 0, "Sorry", "Incorrect Password", "", ""},
        {"no <confirm>: the whole reply is the error", "<html><body>Service down</body></html>", false, 0, "",
         "<html><body>Service down</body></html>", "", ""},
        {"upper-case tags are not this reply's", "<Confirm>Yes</Confirm><ErrorMessage>x</ErrorMessage>", false, 0, "",
         "<Confirm>Yes</Confirm><ErrorMessage>x</ErrorMessage>", "", ""},
        {"empty count reads 0", Reply("", ""), true, 0, "", "", "7", "Lookup Credits: 40"},
        {"count not a number reads 0", Reply("many", ""), true, 0, "", "", "7", "Lookup Credits: 40"},
        {"count beyond 32 bits reads 0", Reply("99999999999", ""), true, 0, "", "", "7", "Lookup Credits: 40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        // Every field checked below comes from this one call.
        rig.search.ReadXMLToRecords(c.reply);
        EXPECT_EQ(rig.search.Confirmed, c.confirmed);
        EXPECT_EQ(rig.search.RecordCount, c.count);
        EXPECT_EQ(rig.search.PopMessage, c.pop);
        EXPECT_EQ(rig.search.ErrorMessage, c.error);
        EXPECT_EQ(rig.search.LookupListVersion, c.version);
        EXPECT_EQ(rig.search.CreditsDisplayText, c.credits);
    }
}

// Each case checks that a damaged piece drops at most itself. A stray tag or a missing id does not
// merge two items or hide the ones after it.
TEST(AdvancedSearchReply, ItemsComeInOrderAndBrokenMarkupLosesNoNeighbour) {
    const struct {
        const char* name;
        std::string records;  // what follows <records> in the reply
        std::string items;
    } cases[] = {
        {"a heading and three lines, texts trimmed", std::string(kOneStreet) + "</records>",
         "h:High Street, Bath / l:1 High Street#11 / l:2 High Street#12 / l:Flat 3, 5 High Street#13"},
        {"no records", "</records>", ""},
        {"a line before any heading", "<l>The Mill</l><id>4</id><h>Mill Lane</h></records>",
         "l:The Mill#4 / h:Mill Lane"},
        {"blanks and line breaks between a line and its id", "<l>A</l>\r\n  <id>1</id></records>", "l:A#1"},
        {"a line without an id doesn't take the next line's",
         "<l>A</l><l>B</l><id>2</id></records>", "l:A# / l:B#2"},
        {"an id without a line is passed over", "<id>9</id><h>H</h><l>A</l><id>1</id></records>",
         "h:H / l:A#1"},
        {"a stray end tag doesn't swallow the lines up to the next heading",
         "</h><l>A</l><id>1</id><h>B</h></records>", "l:A#1 / h:B"},
        {"unknown elements are passed over", "<x>y</x><hr>z</hr><h>H</h></records>", "h:H"},
        {"cut off inside a line", "<h>H</h><l>1 High", "h:H / l:1 High#"},
        {"cut off inside an id", "<l>A</l><id>12", "l:A#12"},
        {"cut off inside a tag", "<h>H</h><l", "h:H"},
        {"a \">\" in a text", "<h>A > B</h><l>x>y</l><id>1</id></records>", "h:A > B / l:x>y#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        // Some cases end without "</records>" to show that a reply cut off in mid-item still
        // yields what came before the cut.
        rig.search.ReadXMLToRecords("<confirm>Yes</confirm><recordcount>1</recordcount><records>" + c.records);
        EXPECT_EQ(Items(rig.search), c.items);
        // Draining the items consumes the records, so nothing is left and another call still
        // returns an empty item.
        EXPECT_EQ(rig.search.Records(), "");
        EXPECT_TRUE(rig.search.GetFullAddressLineForSelectionAdv().empty());
    }
}

// Headings take keys k1, k2 and so on in order. Leaves take their id as key and sit under the
// latest heading. Headings are expanded only while the count is below 99. A line with no id gets
// no node.
TEST(AdvancedResultsTree, HeadingsNumberedLeavesUnderTheLastHeadingExpandedBelow99) {
    const struct {
        const char* name;
        std::string count;
        std::string records;
        std::string tree;
    } cases[] = {
        {"one street expanded, leaves in the order received", "3", kOneStreet,
         "k1 High Street, Bath +\n  11 1 High Street\n  12 2 High Street\n  13 Flat 3, 5 High Street\n"},
        {"98 still expanded", "98", "<h>A</h><l>a</l><id>1</id>", "k1 A +\n  1 a\n"},
        {"99 collapsed", "99", "<h>A</h><l>a</l><id>1</id><h>B</h>", "k1 A -\n  1 a\nk2 B -\n"},
        {"leaves go under the heading before them", "4",
         "<h>A</h><l>a</l><id>1</id><h>B</h><l>b</l><id>2</id><l>c</l><id>3</id>",
         "k1 A +\n  1 a\nk2 B +\n  2 b\n  3 c\n"},
        {"a line before any heading stands at the root", "2", "<l>x</l><id>5</id><h>A</h><l>a</l><id>1</id>",
         "5 x\nk1 A +\n  1 a\n"},
        {"a line without an id is left out", "2", "<h>A</h><l>lost</l><l>a</l><id>1</id>", "k1 A +\n  1 a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        // The count passed to Reply alone decides expansion. The "98" case has a single record yet
        // stays expanded.
        rig.search.ReadXMLToRecords(Reply(c.count, c.records));
        EXPECT_EQ(Drawn(BuildResultsTree(rig.search)), c.tree);
    }
}

// Each filled field becomes one line ending in "\r\n". Its words are split at blanks and
// upper-cased, and words with a "*" go after "starts with". Example: street "high st*" and town
// "Bath" give "Street/Road/Av='HIGH' starts with 'ST*'" followed by " IN Town/City='BATH'". The
// first line has no joiner, a building after an organisation joins with AND, and a postcode after
// a county joins with IN.
TEST(AdvancedCriteria, SummaryNamesEachFieldWithItsJoiner) {
    const struct {
        const char* name;
        AdvancedCriteria criteria;
        std::string summary;
    } cases[] = {
        {"street with a wildcard word in a town", {"", "", "high st*", "Bath", "", ""},
         "Street/Road/Av='HIGH' starts with 'ST*'\r\n IN Town/City='BATH'\r\n"},
        {"words split at blanks, empty words skipped", {"acme  widgets ", "12", "", "", "", ""},
         "Organisation='ACME','WIDGETS'\r\n AND Building Name/No='12'\r\n"},
        {"the first line has no joiner", {"", "", "", "", "Avon", "BA1"}, "County='AVON'\r\n IN Postcode='BA1'\r\n"},
        {"only prefixes", {"", "", "hi* *road", "", "", ""}, "Street/Road/Av starts with 'HI*','*ROAD'\r\n"},
        {"blanks alone add nothing", {"   ", "", "", "", "", ""}, ""},
        {"letters beyond ASCII upper-cased", {"caf\xC3\xA9", "", "", "", "", ""}, "Organisation='CAF\xC3\x89'\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CriteriaSummary(c.criteria), c.summary);
    }
}

// The top warning asks for something to look for (organisation, building or street). The bottom
// one asks for a place (town, county or postcode area), and Find is enabled only when both are
// filled. The length check applies only to the input being left. It warns when one or two
// characters remain once wildcards are removed, counting characters rather than bytes, and the
// warning does not disable Find.
TEST(AdvancedCriteria, WarningsAndFindFollowTheCriteria) {
    const struct {
        const char* name;
        AdvancedInput left;
        AdvancedCriteria criteria;
        std::string top;  // empty: hidden
        std::string bottom;
        bool find;
    } cases[] = {
        {"nothing entered", AdvancedInput::Town, {}, "Enter some criteria!", "Select one of these!", false},
        {"a street but no place", AdvancedInput::Street, {"", "", "Mill Lane", "", "", ""}, "",
         "Select one of these!", false},
        {"a place but nothing to look for", AdvancedInput::County, {"", "", "", "", "Kent", ""},
         "Enter some criteria!", "", false},
        {"a building and a postcode area", AdvancedInput::Building, {"", "12", "", "", "", "BA1"}, "", "", true},
        {"organisation of two letters after wildcards", AdvancedInput::Organisation,
         {"**ab", "", "", "Bath", "", ""}, "Organisation must be longer.\r\nPlease be more specific!!!", "", true},
        {"organisation of three letters", AdvancedInput::Organisation, {"abc", "", "", "Bath", "", ""}, "", "",
         true},
        {"organisation of wildcards only passes", AdvancedInput::Organisation, {"**", "", "", "Bath", "", ""}, "", "",
         true},
        {"two characters beyond ASCII count as two", AdvancedInput::Organisation,
         {"\xC3\xA9\xC3\xA9", "", "", "Bath", "", ""},
         "Organisation must be longer.\r\nPlease be more specific!!!", "", true},
        {"street of one letter and a wildcard", AdvancedInput::Street, {"", "", "a*", "", "", "BA1"},
         "Street name must be longer.\r\nPlease be more specific!!!", "", true},
        {"a short organisation is checked when it is the input left", AdvancedInput::Street,
         {"ab", "", "Mill Lane", "Bath", "", ""}, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedPanelState panel;
        // An old warning is put up first so that each case shows Inp_LostFocus replacing or hiding
        // it.
        ShowTopWarning(panel, "an old warning");
        Inp_LostFocus(c.left, c.criteria, panel);
        EXPECT_EQ(panel.TopWarningVisible ? panel.TopWarning : "", c.top);
        EXPECT_EQ(panel.BottomWarningVisible ? panel.BottomWarning : "", c.bottom);
        EXPECT_EQ(panel.FindEnabled, c.find);
        // After every check, the criteria label is rewritten with the current summary.
        EXPECT_EQ(panel.CriteriaLabel, CriteriaSummary(c.criteria));
    }
}

// The tree starts with a stale node so the test can show a confirmed search replacing it rather
// than appending to it.
TEST(AdvancedFind, ConfirmedSearchFillsTheTreeAndPassesTheListVersion) {
    AdvancedRig rig;
    rig.panel.Tree.Nodes.push_back({"k1", "an old result", true, true, kNoParent});
    // The scripted reply answers the single request that AdvancedFind makes.
    rig.Reply(Reply("3", kOneStreet));
    EXPECT_TRUE(AdvancedFind({"", "", "high st*", "Bath", "", ""}, rig.panel, rig.find));

    ASSERT_EQ(rig.Requests().size(), 1u);
    EXPECT_EQ(rig.Requests()[0], "/xmlservice/SearchForAddressAdv.aspx?coid=51234&ps=pa%26ss%20w"
                                 "&street=high%20st%2A&town=Bath&username=jsmith");
    // The caption is back to its value from before the search, and the version "7" from the reply
    // reached the callback once.
    EXPECT_EQ(rig.caption, "Kestro Postcode Lookup - Notepad");
    EXPECT_EQ(rig.versions, std::vector<std::string>{"7"});
    EXPECT_TRUE(rig.panel.ResultsFrameVisible);
    EXPECT_EQ(Drawn(rig.panel.Tree),
              "k1 High Street, Bath +\n  11 1 High Street\n  12 2 High Street\n  13 Flat 3, 5 High Street\n");
    // On success, the criteria label is swapped for the instruction to double-click an address.
    EXPECT_EQ(rig.panel.CriteriaLabel, "Please double click on Building Name/Number to select address");
    EXPECT_TRUE(rig.ui.messages.empty());
}

// A search that fails leaves the old tree and the caption as they were. Where a refusal shows
// depends on the panel: its warnings when the panel is visible, or one critical message box
// joining pop message and error with "\r\n" when it is hidden. Passing false for messages shows
// nothing at all. "Nothing found" is still a confirmed reply, so it alone reports a version.
TEST(AdvancedFind, NothingFoundRefusalsAndTimeOutsLeaveTheTreeAsItWas) {
    const struct {
        const char* name;
        std::string reply;  // empty: no reply at all
        bool panelVisible;
        bool showMessages;
        std::string top, bottom;  // the warnings shown; empty: hidden
        std::string message;      // the message box; empty: none
    } cases[] = {
        {"nothing found", Reply("0", ""), true, true, "", "Nothing found!", ""},
        {"refused while the panel shows", "<confirm>No</confirm><pop_message>Sorry</pop_message>"
         "<errormessage>Incorrect Password</errormessage>", true, true, "Sorry", "Incorrect Password", ""},
        {"refused while the panel is hidden", "<confirm>No</confirm><pop_message>Sorry</pop_message>"
         "<errormessage>Incorrect Password</errormessage>", false, true, "", "", "Sorry\r\nIncorrect Password"},
        {"refused, no messages asked for", "<confirm>No</confirm><errormessage>x</errormessage>", true, false, "", "",
         ""},
        {"a page instead of a reply", "<html>Down for maintenance</html>", false, true, "", "",
         "<html>Down for maintenance</html>"},
        {"no reply", "", true, true, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        // The short time-out keeps the no-reply case quick.
        rig.transport.TimeoutSeconds = 0.3;
        rig.panel.Visible = c.panelVisible;
        rig.panel.Tree.Nodes.push_back({"k1", "an old result", true, true, kNoParent});
        std::string captionWhileAsking;
        // Runs while the program waits for the server, so it captures the caption shown during the
        // wait.
        rig.transport.ProcessEvents = [&] { captionWhileAsking = rig.caption; };
        if (c.reply.empty()) {
            rig.NoReply();
        } else {
            rig.Reply(c.reply);
        }
        // The fourth argument chooses whether refusals are shown.
        AdvancedFind({"Acme", "", "", "Bath", "", ""}, rig.panel, rig.find, c.showMessages);
        EXPECT_EQ(Drawn(rig.panel.Tree), "k1 an old result +\n");
        EXPECT_EQ(rig.caption, "Kestro Postcode Lookup - Notepad");
        EXPECT_EQ(rig.panel.TopWarningVisible ? rig.panel.TopWarning : "", c.top);
        EXPECT_EQ(rig.panel.BottomWarningVisible ? rig.panel.BottomWarning : "", c.bottom);
        if (c.message.empty()) {
            EXPECT_TRUE(rig.ui.messages.empty());
        } else {
            ASSERT_EQ(rig.ui.messages.size(), 1u);
            EXPECT_EQ(rig.ui.messages[0].text, c.message);
            EXPECT_EQ(rig.ui.messages[0].icon, MessageIcon::Critical);
            EXPECT_EQ(rig.ui.messages[0].caption, "Kestro Postcode Lookup");
        }
        // Only a reply that never came offers the internet advice. The caption said what was going on
        // while the program waited for it.
        EXPECT_EQ(rig.ui.questions.size(), c.reply.empty() ? 1u : 0u);
        if (c.reply.empty()) {
            EXPECT_EQ(captionWhileAsking, "Web Address Server is Searching for Address...");
        }
        // A confirmed reply, and only that, tells the lookup lists of its version.
        EXPECT_EQ(rig.versions.size(), c.name == std::string("nothing found") ? 1u : 0u);
    }
}

// Only a key that is neither empty nor a heading key such as k1 reaches the selection. Once it
// does, the caption changes and stays changed whether or not the fetch succeeds. A failure's text
// becomes the one message box.
TEST(AdvancedFind, DoubleClickHandsOnlyAnAddressToTheSelection) {
    const struct {
        const char* name;
        std::string key;
        std::string failure;  // what the selection reports; empty: it succeeds
        bool handed;          // the key went to the selection
        bool selected;
        std::string caption, message;
    } cases[] = {
        {"a heading fetches nothing", "k1", "", false, false, "Kestro", ""},
        {"an empty key fetches nothing", "", "", false, false, "Kestro", ""},
        {"an address is fetched", "4810001", "", true, true, "Getting Address Record from Server...", ""},
        {"a failed fetch is shown", "4810001", "Record not found", true, false,
         "Getting Address Record from Server...", "Record not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        rig.caption = "Kestro";
        std::vector<std::string> handed;
        // The selection reports success through its return value and fills error with the failure
        // text, which the case sets to empty on success.
        rig.search.SetAddressSelection([&](const std::string& id, std::string& error) {
            handed.push_back(id);
            error = c.failure;
            return c.failure.empty();
        });
        EXPECT_EQ(SelectFromTree(c.key, rig.find), c.selected);
        EXPECT_EQ(handed, c.handed ? std::vector<std::string>{c.key} : std::vector<std::string>{});
        EXPECT_EQ(rig.caption, c.caption);
        EXPECT_EQ(rig.ui.messages.empty() ? "" : rig.ui.messages[0].text, c.message);
    }
}

// A reply of 100,000 items, and replies made of broken pieces, are read whole within a bound that a
// walk copying the rest of the records at every item could not keep.
TEST(AdvancedSearchReply, HostileRepliesAreReadWholeAndQuickly) {
    AdvancedRig rig;
    std::string records;
    // Every 50th item is a heading: 2,000 headings and 98,000 lines, 100,000 nodes in all.
    for (int i = 0; i < 100000; ++i) {
        records += i % 50 == 0 ? "<h>Street " + std::to_string(i / 50) + "</h>"
                               : "<l>" + std::to_string(i) + " High Street, Bath</l><id>" + std::to_string(i) + "</id>";
    }
    const std::vector<std::string> hostile = {
        Reply("100000", records),
        "<confirm>Yes</confirm><recordcount>1</recordcount><records>" + [] {
            std::string s;
            for (int i = 0; i < 100000; ++i) s += "</h><id>1</id><l>";
            return s;
        }(),
        "<confirm>Yes</confirm><records>" + std::string(500000, '>'),
        "<confirm>Yes</confirm><records>" + std::string(500000, '<'),
    };
    // Each "<l>" of the second runs to the end (no "</l>" follows): one line without an id, left out.
    const std::size_t expectedNodes[] = {100000, 0, 0, 0};
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        // The clock covers both the read and the tree build, since a walk that is slow in either
        // would break the bound.
        const auto start = std::chrono::steady_clock::now();
        rig.search.ReadXMLToRecords(hostile[i]);
        const ResultsTree tree = BuildResultsTree(rig.search);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 3.0);
        EXPECT_EQ(tree.Nodes.size(), expectedNodes[i]);
    }

    // Random pieces of markup: every tree is well formed, whatever the reply.
    const std::vector<std::string> pieces = {"<h>", "</h>", "<l>", "</l>", "<id>", "</id>", "x", " ", ">", "<",
                                             "</records>", "<records>", "\r\n", "k1", "<hr>"};
    // A fixed seed makes every round repeatable, so the reply printed on a failure reproduces it.
    std::mt19937 rng(20261213);
    for (int round = 0; round < 2000; ++round) {
        std::string reply = "<confirm>Yes</confirm><recordcount>5</recordcount><records>";
        // Between 0 and 39 pieces, so empty replies are tested too.
        const int n = static_cast<int>(rng() % 40);
        for (int p = 0; p < n; ++p) reply += pieces[rng() % pieces.size()];
        rig.search.ReadXMLToRecords(reply);
        const ResultsTree tree = BuildResultsTree(rig.search);
        // The invariants hold for any input: no node has an empty key, and a leaf with a parent
        // points back to an earlier node that is a heading.
        for (std::size_t k = 0; k < tree.Nodes.size(); ++k) {
            const ResultsNode& node = tree.Nodes[k];
            ASSERT_FALSE(node.Key.empty()) << reply;
            if (!node.Heading && node.Parent != kNoParent) {
                ASSERT_LT(node.Parent, k) << reply;
                ASSERT_TRUE(tree.Nodes[node.Parent].Heading) << reply;
            }
        }
    }
}

// The reference lookup server answers through the client's own request and reader: one heading per
// street, every address under its street's heading with an identifier, and as many addresses as the
// count says.
TEST(AdvancedSearchAgainstLookupServer, ListsEachStreetOnceWithItsAddresses) {
    testing::TempFolder folder;
    const std::string db = folder.File("lookup.db");
    const testing::DemoAccount demo = testing::GenerateDemoData(db);
    // The postcode area is the text up to the first digit, so a postcode such as "AB12 3CD" gives
    // "AB". An empty area would make the search below meaningless.
    const std::string postcode = testing::RunLookupServer({"--db", db, "--list-postcodes", "1"});
    const std::string area = postcode.substr(0, postcode.find_first_of("0123456789"));
    ASSERT_FALSE(area.empty()) << postcode;
    testing::LookupServerProcess server(db);

    AdvancedRig rig;
    // Requests go only to the local server.
    rig.addresses.UseOnly(server.Base());
    rig.identity.COID = demo.coid;
    rig.identity.CO_Password = demo.password;
    // Houses numbered 1, 10 to 19, 100 and on, in the postcode's area: several streets.
    ASSERT_TRUE(AdvancedFind({"", "1*", "", "", "", area}, rig.panel, rig.find)) << rig.search.ErrorMessage;
    const ResultsTree& tree = rig.panel.Tree;
    std::set<std::string> streets;
    int addresses = 0;
    for (const ResultsNode& node : tree.Nodes) {
        if (node.Heading) {
            EXPECT_TRUE(streets.insert(node.Text).second) << "street listed twice: " << node.Text;
            continue;
        }
        ++addresses;
        ASSERT_NE(node.Parent, kNoParent) << node.Text;
        // Address keys are digits only, which keeps them apart from heading keys such as k1.
        EXPECT_EQ(node.Key.find_first_not_of("0123456789"), std::string::npos) << node.Key;
    }
    EXPECT_GT(streets.size(), 1u);
    // Every address the server counted arrived as a leaf, so none was lost while reading.
    EXPECT_EQ(addresses, rig.search.RecordCount);
    EXPECT_EQ(rig.versions.size(), 1u);
    EXPECT_FALSE(rig.versions[0].empty());
}

// What the panel shows for the three outcomes the server can give besides a tree: nothing found, a
// search refused as too broad (a server whose work bound is tiny), and a refused login.
TEST(AdvancedSearchAgainstLookupServer, NothingFoundTooBroadAndARefusedLoginShowInThePanel) {
    testing::TempFolder folder;
    const std::string db = folder.File("lookup.db");
    const testing::DemoAccount demo = testing::GenerateDemoData(db);
    const std::string postcode = testing::RunLookupServer({"--db", db, "--list-postcodes", "1"});
    const std::string area = postcode.substr(0, postcode.find_first_of("0123456789"));
    // A search-work bound of 1 makes the server refuse broad searches as too broad.
    testing::LookupServerProcess server(db, {"--search-work", "1"});

    const struct {
        const char* name;
        AdvancedCriteria criteria;
        std::string password;
        bool confirmed;
        std::string bottom;  // the bottom warning; "*": any text from the server
    } cases[] = {
        {"nothing found", {"", "", "Qqqzzx Xyzzy", "", "", area}, demo.password, true, "Nothing found!"},
        // The generated data's first postcode area, AB, is in Aberdeenshire.
        {"too broad for the server's bound", {"", "1*", "", "", "Aberdeenshire", ""}, demo.password, false, "*"},
        {"wrong password", {"", "1*", "", "", "", area}, demo.password + "x", false, "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        rig.addresses.UseOnly(server.Base());
        rig.identity.COID = demo.coid;
        rig.identity.CO_Password = c.password;
        EXPECT_EQ(AdvancedFind(c.criteria, rig.panel, rig.find), c.confirmed) << rig.search.ErrorMessage;
        // None of the three outcomes builds a tree. Because the rig's panel is visible, each one
        // is reported in the bottom warning.
        EXPECT_TRUE(rig.panel.Tree.empty());
        EXPECT_TRUE(rig.panel.BottomWarningVisible);
        if (c.bottom == "*") {
            EXPECT_FALSE(rig.panel.BottomWarning.empty());  // the server's error text
        } else {
            EXPECT_EQ(rig.panel.BottomWarning, c.bottom);
        }
        EXPECT_TRUE(rig.ui.messages.empty());  // shown in the panel, not in a box
    }
}

}  // namespace
}  // namespace kestro
