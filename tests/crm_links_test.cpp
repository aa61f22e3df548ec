// The CRM senders against a recording DDE client: the whole conversation each one holds, in order,
// what a failing or missing CRM stops, and how a GoldMine value is quoted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/crm_address.h"

#include "fixtures/fake_services.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "delivery/crm_links.h"
#include "platform/fake/recording_dde_client.h"

namespace kestro {
namespace {

using ::testing::HasSubstr;
using Calls = std::vector<std::string>;

// Picks which sender Send calls.
enum class Crm { Goldmine, Act, Maximiser };

AddressRecord Boxes(const std::string& company, const std::string& line3) { return testing::CrmBoxes(company, line3); }

// Takes the left list by value, appends the right and returns it, so expected conversations are
// built from the shared opening and closing pieces without changing them.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// GoldMine answers the handle 7 and the account number A1.
const Calls kGoldmineOpening = {
    "connect Goldmine|Data",
    "request [Open(Contact1)]",
    "request [UNLOCK(7)]",
    "request Contact1->AccountNo",
    "request [RANGE(7, \"A1\", \"A1\", CONTACC)]",
    "request [MOVE(7,TOP)]",
    "request [RANGE(7, \"A1\", \"A1\", CONTACC)]",
    "request [MOVE(7,TOP)]",
};
// A complete GoldMine conversation ends with these: unlock, refresh, close handle 7, disconnect.
const Calls kGoldmineClosing = {
    "request [UNLOCK(7)]",
    "request [RecordObj(Refresh)]",
    "request [CLOSE(7)]",
    "disconnect",
};

// The constructor fills the fixed fields and the chained setters, each returning *this, set the
// rest inline; line2After and line3After start as the boxes' own lines, which works because boxes
// is declared before them and members are initialised in declaration order.
struct Case {
    Case(const char* caseName, Crm to, int button, AddressRecord address, Calls calls)
        : name(caseName), crm(to), pasteButton(button), boxes(std::move(address)), expected(std::move(calls)),
          line2After(boxes.line2), line3After(boxes.line3) {}
    Case& WithNoAddress3Flag() { noAddress3Flag = true; return *this; }
    Case& WithActName(const std::string& name_) { actName = name_; return *this; }
    Case& Refusing(const std::string& item) { refusedItem = item; return *this; }
    Case& CrmNotRunning() { crmRunning = false; return *this; }
    Case& LeavingLines(const std::string& line2, const std::string& line3) {
        line2After = line2;
        line3After = line3;
        return *this;
    }

    const char* name;
    Crm crm;
    int pasteButton;
    AddressRecord boxes;
    Calls expected;
    // Whether GoldmineNoAddress3.flg is put in place before the call.
    bool noAddress3Flag = false;
    std::string actName;      // what ACT! holds as the current record's Name
    std::string refusedItem;  // the item the CRM refuses
    // When false no DDE server is served, so the connect attempt fails.
    bool crmRunning = true;
    // The boxes' lines 2 and 3 after the call; unchanged unless told.
    std::string line2After;
    std::string line3After;
};

class CrmLinksTest : public ::testing::Test, protected FakeServices {
protected:
    CrmLinksTest() {
        state.InstallPath = "C:\\Kestro";
        state.CurrentStep = "SelectAddress : 6 User credit 1 High St";
        // The replies match kGoldmineOpening: opening Contact1 gives handle 7, AccountNo gives A1;
        // Name is set per case.
        dde.replies = {{"[Open(Contact1)]", "7"}, {"Contact1->AccountNo", "A1"}};
    }
    // Dispatches to the sender the case names, passing the boxes by reference so any change the
    // sender makes shows afterwards.
    void Send(Crm crm, AddressRecord& boxes, int pasteButton) {
        switch (crm) {
        case Crm::Goldmine: link.SendToGoldmine(boxes, pasteButton); break;
        case Crm::Act: link.SendToACT(boxes, pasteButton); break;
        case Crm::Maximiser: link.SendToMaximiser(boxes, pasteButton); break;
        }
    }
    std::string ErrorLog() const { return files.Get("C:\\Kestro\\Error1.log"); }

    RecordingDdeClient dde;
    // Declared after dde, so dde exists when link is built with it.
    DdeCrmLink link{services, dde};
};

TEST_F(CrmLinksTest, EachSenderHoldsItsConversation) {
    // The seven address replacements in the order GoldMine's sender makes them, with Address3
    // empty.
    const Calls replaceAll = {"request [REPLACE(7, \"Address1\", \"1 High St\")]",
                              "request [REPLACE(7, \"Address2\", \"Northgate\")]",
                              "request [REPLACE(7, \"Address3\", \"\")]",
                              "request [REPLACE(7, \"City\", \"Marshby\")]",
                              "request [REPLACE(7, \"State\", \"Cambs\")]",
                              "request [REPLACE(7, \"ZIP\", \"CB1 2AB\")]",
                              "request [REPLACE(7, \"Country\", \"UK\")]"};
    const std::vector<Case> cases = {
        Case("GoldMine, first button: the whole conversation, an empty line 3 replaced too", Crm::Goldmine, 1, Boxes("Acme Ltd", ""),
             kGoldmineOpening + Calls{"request [REPLACE(7, \"Company\", \"Acme Ltd\")]"} + replaceAll +
                 kGoldmineClosing),
        Case("GoldMine, second button: only the topic is set", Crm::Goldmine, 2, Boxes("Acme Ltd", "Bank"), {}),
        Case("GoldMine marker file and a line 3: line 3 joins line 2, and the boxes keep it", Crm::Goldmine, 1,
             Boxes("", "Bank"),
             kGoldmineOpening +
                 Calls{"request [REPLACE(7, \"Address1\", \"1 High St\")]",
                       "request [REPLACE(7, \"Address2\", \"Northgate,Bank\")]",
                       "request [REPLACE(7, \"Address3\", \"\")]", "request [REPLACE(7, \"City\", \"Marshby\")]",
                       "request [REPLACE(7, \"State\", \"Cambs\")]", "request [REPLACE(7, \"ZIP\", \"CB1 2AB\")]",
                       "request [REPLACE(7, \"Country\", \"UK\")]"} +
                 kGoldmineClosing)
            .WithNoAddress3Flag()
            .LeavingLines("Northgate,Bank", ""),
        Case("GoldMine marker file, empty line 3: Address3 is still replaced, empty", Crm::Goldmine, 1,
             Boxes("", ""), kGoldmineOpening + replaceAll + kGoldmineClosing)
            .WithNoAddress3Flag(),
        Case("GoldMine without the marker file: line 3 is replaced as it is", Crm::Goldmine, 1, Boxes("", "Bank"),
             kGoldmineOpening +
                 Calls{"request [REPLACE(7, \"Address1\", \"1 High St\")]",
                       "request [REPLACE(7, \"Address2\", \"Northgate\")]",
                       "request [REPLACE(7, \"Address3\", \"Bank\")]", "request [REPLACE(7, \"City\", \"Marshby\")]",
                       "request [REPLACE(7, \"State\", \"Cambs\")]", "request [REPLACE(7, \"ZIP\", \"CB1 2AB\")]",
                       "request [REPLACE(7, \"Country\", \"UK\")]"} +
                 kGoldmineClosing),
        Case("GoldMine value with double quotes: they become single quotes, no command gets in", Crm::Goldmine, 1,
             Boxes("Acme \"X\")] [DELETE(7)] [X(\"", ""),
             kGoldmineOpening + Calls{"request [REPLACE(7, \"Company\", \"Acme 'X')] [DELETE(7)] [X('\")]"} +
                 replaceAll + kGoldmineClosing),
        Case("ACT! with a Name: the company is not written, the address is", Crm::Act, 1, Boxes("Acme Ltd", "Bank"),
             {"connect ACTWIN3|DATABASE", "request Name", "poke Address=1 High St", "poke Addr1=Northgate",
              "poke Addr2=Bank", "poke City=Marshby", "poke State=Cambs", "poke Zip_code=CB1 2AB",
              "poke Country=UK", "disconnect"})
            .WithActName("Jo Bloggs"),
        Case("ACT! without a Name: the company becomes the Name", Crm::Act, 1, Boxes("Acme Ltd", ""),
             {"connect ACTWIN3|DATABASE", "request Name", "poke Name=Acme Ltd", "poke Address=1 High St",
              "poke Addr1=Northgate", "poke Addr2=", "poke City=Marshby", "poke State=Cambs",
              "poke Zip_code=CB1 2AB", "poke Country=UK", "disconnect"}),
        Case("ACT! second button: the alternative address, without company and line 3", Crm::Act, 2,
             Boxes("Acme Ltd", "Bank"),
             {"connect ACTWIN3|DATABASE", "poke ALT_ADDRESS1=1 High St", "poke ALT_ADDRESS2=Northgate",
              "poke Alt_City=Marshby", "poke Alt_State=Cambs", "poke Alt_Zip=CB1 2AB", "poke AltCountry=UK",
              "disconnect"}),
        Case("Maximizer: line 3 joins line 2 in one value, the boxes stay", Crm::Maximiser, 1, Boxes("", "Bank"),
             {"connect MAXWIN|CurrentRecord", "poke Company=", "poke Address_Line_1=1 High St",
              "poke Address_Line_2=Northgate,Bank", "poke Town=Marshby", "poke State=Cambs",
              "poke Postcode=CB1 2AB", "poke Country=UK", "disconnect"}),
        Case("Maximizer second button: nothing is sent", Crm::Maximiser, 2, Boxes("Acme Ltd", ""), {}),
        Case("GoldMine refusing an item: the conversation stops there", Crm::Goldmine, 1, Boxes("Acme Ltd", ""),
             {"connect Goldmine|Data", "request [Open(Contact1)]", "request [UNLOCK(7)]",
              "request Contact1->AccountNo", "disconnect"})
            .Refusing("Contact1->AccountNo"),
        Case("ACT! refusing an address item: later items are not sent", Crm::Act, 1, Boxes("Acme Ltd", ""),
             {"connect ACTWIN3|DATABASE", "request Name", "poke Address=1 High St", "poke Addr1=Northgate",
              "disconnect"})
            .WithActName("Jo")
            .Refusing("Addr1"),
        Case("Maximizer not running: nothing after the attempt to connect", Crm::Maximiser, 1,
             Boxes("Acme Ltd", ""), {"connect MAXWIN|CurrentRecord"})
            .CrmNotRunning(),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts fresh: no error log or marker file, no recorded calls, servers only
        // when the CRM runs, and the case's own Name reply and refused item.
        files.Remove("C:\\Kestro\\Error1.log");
        files.Remove("C:\\Kestro\\GoldmineNoAddress3.flg");
        if (c.noAddress3Flag) files.Put("C:\\Kestro\\GoldmineNoAddress3.flg", "1");
        dde.calls.clear();
        dde.servers.clear();
        if (c.crmRunning) {
            for (const char* server : {"Goldmine|Data", "ACTWIN3|DATABASE", "MAXWIN|CurrentRecord"}) dde.Serve(server);
        }
        dde.replies["Name"] = c.actName;
        dde.refusedItem = c.refusedItem;
        AddressRecord boxes = c.boxes;

        Send(c.crm, boxes, c.pasteButton);

        EXPECT_EQ(dde.calls, c.expected);
        EXPECT_EQ(boxes.line2, c.line2After);
        EXPECT_EQ(boxes.line3, c.line3After);
        // A refused item or a missing CRM counts as a failure; the log must then hold the step
        // text set in the constructor and either the refused item or the word connect.
        const bool fails = !c.refusedItem.empty() || !c.crmRunning;
        if (fails) {
            EXPECT_THAT(ErrorLog(), HasSubstr("SelectAddress : 6 User credit 1 High St"));
            EXPECT_THAT(ErrorLog(), HasSubstr(c.crmRunning ? c.refusedItem : "connect"));
        } else {
            EXPECT_EQ(ErrorLog(), "");
        }
    }
}

TEST_F(CrmLinksTest, TopicStaysSetAndEachCallHasItsOwnConversation) {
    for (const char* server : {"Goldmine|Data", "ACTWIN3|DATABASE", "MAXWIN|CurrentRecord"}) dde.Serve(server);
    // No Name reply is set in this test, so ACT!'s value comes back empty; its conversation ends
    // at once, while GoldMine's stays open after the request.
    EXPECT_EQ(link.ACTDDEGetValue("Name"), "");
    EXPECT_EQ(link.GoldmineDDEGetValue("Contact1->AccountNo"), "A1");
    EXPECT_EQ(dde.calls, (Calls{"connect ACTWIN3|DATABASE", "request Name", "disconnect", "connect Goldmine|Data",
                                "request Contact1->AccountNo"}));
    dde.calls.clear();
    AddressRecord boxes = Boxes("Acme Ltd", "");
    link.SendToGoldmine(boxes, 2);
    // The second button sends nothing, yet the link's topic is now GoldMine's.
    EXPECT_EQ(link.Link().Topic(), "Goldmine|Data");
    link.SendToMaximiser(boxes, 1);
    link.SendToMaximiser(boxes, 1);
    EXPECT_EQ(link.Link().Topic(), "MAXWIN|CurrentRecord");
    // Each Maximizer call connects anew: two calls, two connects.
    EXPECT_EQ(std::count(dde.calls.begin(), dde.calls.end(), "connect MAXWIN|CurrentRecord"), 2);
    // GoldMine's conversation ends with the change of topic; each Maximizer call ends its own.
    EXPECT_EQ(std::count(dde.calls.begin(), dde.calls.end(), "disconnect"), 3);
    EXPECT_EQ(dde.calls.back(), "disconnect");
}

}  // namespace
}  // namespace kestro
