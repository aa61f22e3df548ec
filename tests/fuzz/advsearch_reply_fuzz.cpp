// The advanced search's replies: a search reply walked item by item into the results tree, and a
// lookup-lists reply stored and loaded into the three boxes. The walk must end, every node must
// point at a heading before it, and every box entry must be a trimmed, non-empty part of the lists.
#include <string>
#include <vector>

#include "advsearch/advsearch_timer_ids.h"
#include "advsearch/kestro_postcode.h"
#include "advsearch/lookup_lists.h"
#include "advsearch/results_tree.h"
#include "common/text_utils.h"
#include "fuzz_rig.h"
#include "fuzz_target.h"
#include "platform/fake/fake_window_timers.h"

namespace {

class YesQuestion : public kestro::InformationQuestion {
public:
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

void CheckSearchReply(kestro::fuzz::SessionRig& rig, const std::string& reply) {
    kestro::KestroPostCode search(rig.session.link, rig.session.talk, rig.session.identity);
    search.ReadXMLToRecords(reply);
    const kestro::ResultsTree tree = kestro::BuildResultsTree(search);
    FUZZ_CHECK(tree.Nodes.size() <= reply.size());
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
        const kestro::ResultsNode& node = tree.Nodes[i];
        if (node.Parent != kestro::kNoParent) {
            FUZZ_CHECK(node.Parent < i);
            FUZZ_CHECK(tree.Nodes[node.Parent].Heading);
        }
        if (!node.Heading) FUZZ_CHECK(!node.Key.empty());
    }
    FUZZ_CHECK(search.GetFullAddressLineForSelectionAdv().empty());

    // The same reply walked item by item from the start: it ends within as many steps as it has bytes.
    search.ReadXMLToRecords(reply);
    std::size_t items = 0;
    while (!search.GetFullAddressLineForSelectionAdv().empty()) {
        ++items;
        FUZZ_CHECK(items <= reply.size());
    }
}

void CheckLookupLists(kestro::fuzz::SessionRig& rig) {
    kestro::FakeWindowTimers timers;
    YesQuestion question;
    kestro::LookupLists lists(rig.session.link, timers, question);
    lists.SetPath(kestro::fuzz::kInstallPath);
    lists.UpdateList(false);
    lists.CheckForAddressUpdates("7.3");
    lists.loadcombodata();
    for (int ticks = 0; ticks < 10 && timers.Running(kestro::kLoadCombosTimer); ++ticks)
        timers.Fire(kestro::kLoadCombosTimer, [&](int) { lists.LoadTimer_Tick(); });
    for (const auto box : {kestro::ListBox::PostcodeArea, kestro::ListBox::Town, kestro::ListBox::County}) {
        for (const std::string& entry : lists.Entries(box)) {
            FUZZ_CHECK(!entry.empty());
            FUZZ_CHECK_EQ(kestro::TrimBlanks(entry), entry);
            FUZZ_CHECK(entry.find(',') == std::string::npos);
        }
        if (!lists.Entries(box).empty()) {
            const std::string first = lists.Entries(box).front();
            FUZZ_CHECK(!lists.Inp_Validate(box, first).keepFocus);
        }
    }
}

}  // namespace

KESTRO_FUZZ_TARGET(advsearch_reply) {
    const std::string reply(kestro::fuzz::InputText(data, size));
    kestro::fuzz::SessionRig rig(reply);
    CheckSearchReply(rig, reply);
    CheckLookupLists(rig);
    std::vector<std::string> box;
    kestro::LookupLists::loadCombo(reply, box);
    return 0;
}
