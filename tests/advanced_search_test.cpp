// The advanced search: the request, the reply's fields and items, and the results tree. Hostile
// replies are read whole, quickly and without a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "advsearch/kestro_postcode.h"
#include "advsearch/results_tree.h"
#include "fixtures/server_rig.h"

namespace kestro {
namespace {

using testing::ServerRig;

struct AdvancedRig : ServerRig {
    KestroPostCode search{link, talk, identity};

    AdvancedRig() {
        identity.COID = 51234;
        identity.CO_Password = "pa&ss w";
        system.user = "jsmith";
    }
    // The request without the base address.
    std::string Request(const AdvancedCriteria& c) {
        search.Init();
        const std::string address = search.AdvancedRequest(c);
        return address.substr(addresses.BaseAddress().size());
    }
};

std::string Reply(const std::string& count, const std::string& records, const std::string& confirm = "Yes") {
    return "<confirm>" + confirm + "</confirm><pop_message></pop_message><lookuplistversion>7</lookuplistversion>"
           "<credits_display_text>Lookup Credits: 40</credits_display_text><errormessage></errormessage>"
           "<recordcount>" + count + "</recordcount><records>" + records + "</records>";
}

// Every item left, as "h:text" or "l:text#id", joined by " / ".
std::string Items(KestroPostCode& search) {
    std::string out;
    for (AdvancedItem item = search.GetFullAddressLineForSelectionAdv(); !item.empty();
         item = search.GetFullAddressLineForSelectionAdv()) {
        if (!out.empty()) out += " / ";
        out += item.Kind + ":" + item.Text;
        if (item.Kind == "l") out += "#" + item.Id;
    }
    return out;
}

// The tree one node a line: a leaf under a heading is indented; a heading shows "+" when expanded
// and "-" when collapsed.
std::string Drawn(const ResultsTree& tree) {
    std::string out;
    for (const ResultsNode& n : tree.Nodes) {
        out += n.Parent == kNoParent ? "" : "  ";
        out += n.Key + " " + n.Text;
        if (n.Heading) out += n.Expanded ? " +" : " -";
        out += "\n";
    }
    return out;
}

const char* const kOneStreet = "<h>High Street, Bath</h><l> 1 High Street </l><id>11</id>"
                               "<l>2 High Street</l><id>12</id><l>Flat 3, 5 High Street</l><id>13</id>";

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRig rig;
        EXPECT_EQ(rig.Request(c.criteria), page + c.query);
    }
}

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
        rig.search.ReadXMLToRecords(c.reply);
        EXPECT_EQ(rig.search.Confirmed, c.confirmed);
        EXPECT_EQ(rig.search.RecordCount, c.count);
        EXPECT_EQ(rig.search.PopMessage, c.pop);
        EXPECT_EQ(rig.search.ErrorMessage, c.error);
        EXPECT_EQ(rig.search.LookupListVersion, c.version);
        EXPECT_EQ(rig.search.CreditsDisplayText, c.credits);
    }
}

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
        rig.search.ReadXMLToRecords("<confirm>Yes</confirm><recordcount>1</recordcount><records>" + c.records);
        EXPECT_EQ(Items(rig.search), c.items);
        EXPECT_EQ(rig.search.Records(), "");
        EXPECT_TRUE(rig.search.GetFullAddressLineForSelectionAdv().empty());
    }
}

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
        rig.search.ReadXMLToRecords(Reply(c.count, c.records));
        EXPECT_EQ(Drawn(BuildResultsTree(rig.search)), c.tree);
    }
}

// A reply of 100,000 items, and replies made of broken pieces, are read whole within a bound that a
// walk copying the rest of the records at every item could not keep.
TEST(AdvancedSearchReply, HostileRepliesAreReadWholeAndQuickly) {
    AdvancedRig rig;
    std::string records;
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
    std::mt19937 rng(20261213);
    for (int round = 0; round < 2000; ++round) {
        std::string reply = "<confirm>Yes</confirm><recordcount>5</recordcount><records>";
        const int n = static_cast<int>(rng() % 40);
        for (int p = 0; p < n; ++p) reply += pieces[rng() % pieces.size()];
        rig.search.ReadXMLToRecords(reply);
        const ResultsTree tree = BuildResultsTree(rig.search);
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

}  // namespace
}  // namespace kestro
