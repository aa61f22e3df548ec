// Reading an advanced search reply of 2,500 addresses (50 streets of 50) and building the tree the
// panel shows from it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "advsearch/kestro_postcode.h"
#include "advsearch/results_tree.h"
#include "fixtures/fake_services.h"
#include "fixtures/scripted_ui.h"
#include "server/identity.h"
#include "server/server_addresses.h"
#include "server/server_link.h"
#include "server/talk_to_server.h"
#include "server/transport.h"

namespace {

// 2,500 lines in streets of 50 give 50 street headers, so the tree should hold 2,550 nodes.
constexpr int kLines = 2500;
constexpr int kLinesPerStreet = 50;

// Nothing is fetched here: the reply is read from memory.
class NoHttp : public kestro::HttpClient {
public:
    kestro::HttpResult Get(const kestro::HttpGet&, const std::function<bool()>&) override { return {}; }
};

// Members are built in declaration order, so each one exists before the members that take it:
// transport after http, link after addresses and ui, and search last.
struct Rig : kestro::FakeServices {
    NoHttp http;
    kestro::Transport transport{http, files, clock};
    kestro::ServerAddresses addresses;
    kestro::testing::ScriptedUi ui;
    kestro::ServerLink link{services, transport, addresses, ui};
    kestro::IdentityClass identity{services};
    kestro::TalkToServerClass talk{link, identity};
    kestro::KestroPostCode search{link, talk, identity};
};

std::string MakeReply() {
    std::string records;
    for (int i = 0; i < kLines; ++i) {
        // A header opens each block of 50 lines, numbered 0 to 49.
        if (i % kLinesPerStreet == 0) {
            records += "<h>Victoria Road " + std::to_string(i / kLinesPerStreet) + ", Marshby</h>";
        }
        // Flat numbers cycle from 1 to 40 while the house number rises every 40 lines. For
        // example, i = 45 gives "Flat 6, 2 Victoria Road" with id 4810045.
        records += "<l>Flat " + std::to_string(i % 40 + 1) + ", " + std::to_string(i / 40 + 1) +
                   " Victoria Road</l><id>" + std::to_string(4810000 + i) + "</id>";
    }
    // recordcount is set to kLines, so it agrees with the records that follow.
    return "<confirm>Yes</confirm><pop_message></pop_message><lookuplistversion>7</lookuplistversion>"
           "<credits_display_text>Lookup Credits: 2437</credits_display_text><errormessage></errormessage>"
           "<recordcount>" + std::to_string(kLines) + "</recordcount><records>" + records + "</records>";
}

void BM_AdvancedSearch_ReadAndBuildTree(benchmark::State& state) {
    // Static, so the reply is built once, outside the timed loop, and shared by all repetitions.
    static const std::string reply = MakeReply();
    Rig rig;
    for (auto _ : state) {
        rig.search.ReadXMLToRecords(reply);
        const kestro::ResultsTree tree = kestro::BuildResultsTree(rig.search);
        // Expects 2,500 lines plus 50 headers, with the last node keyed by the last line's id,
        // 4812499.
        if (tree.Nodes.size() != kLines + kLines / kLinesPerStreet ||
            tree.Nodes.back().Key != std::to_string(4810000 + kLines - 1)) {
            state.SkipWithError("tree built wrongly");
        }
        benchmark::DoNotOptimize(&tree);
    }
    // The throughput figure is the reply's length times the iterations.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_AdvancedSearch_ReadAndBuildTree)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
