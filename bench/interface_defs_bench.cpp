// Loading a full set of definitions (980 downloaded records and 20 user records) and matching a
// window against them when only the last slot matches, so that every slot is tried.
#include <benchmark/benchmark.h>

#include <string>

#include "interfacing/interface_defs.h"
#include "fixtures/fake_services.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"

namespace {

using namespace kestro;

// Writes the user and downloaded definition files into the fake file system under the install path
// that Init reads from.
struct Installation : FakeServices {
    Installation() {
        state.InstallPath = "C:\\Kestro";
        std::string user = "<LastUpdated>01/01/2026 10:00:00</LastUpdated>\r\n";
        // User records take slots 0 to kUserSlots - 1; downloaded records fill the rest, up to
        // kDefinitionSlots - 1.
        for (int i = 0; i < kUserSlots; ++i) {
            user += "<ID>" + std::to_string(i) + "</ID><Desc>User " + std::to_string(i) +
                    "</Desc><WindowDef>+USERAPP" + std::to_string(i) +
                    ",CW_MC=contact</WindowDef><def>U,,30," +
                    ",,,,,,,,,1,COMPANY,{tab},,1,LINE1,{tab},,1,TOWN,{tab},,1,POSTCODE,,</def>\r\n";
        }
        std::string defs =
            "<DefinitionsVersion>2.5</DefinitionsVersion><LastUpdated>x</LastUpdated><DefData>\r\n";
        for (int i = kUserSlots; i < kDefinitionSlots; ++i) {
            // Only the final slot names TARGET, the application in the matched title. Every
            // earlier slot therefore has to be tried and rejected first.
            const std::string app = i == kDefinitionSlots - 1 ? "TARGET" : "APPLICATION" + std::to_string(i);
            defs += "<ID>" + std::to_string(i) + "</ID><Desc>Application " + std::to_string(i) +
                    "</Desc><WindowDef>+" + app +
                    ",FC_NOT_MC=report,CW_MC=customer</WindowDef><def>App,,20," +
                    ",,,,,,,,,1,COMPANY,{tab},,1,LINE1,{tab},,1,LINE2,{tab},,1,TOWN,{tab},,1,POSTCODE,,</"
                    "def>\r\n";
        }
        defs += "</DefData>\r\n";
        files.Put("C:\\Kestro\\UserDefinitions.xml", user);
        files.Put("C:\\Kestro\\Definitions.xml", defs);
        // The combined size of both files, used to report bytes processed per second.
        bytes = static_cast<std::int64_t>(user.size() + defs.size());
    }
    std::int64_t bytes = 0;
};

void BM_InitFullDefinitionSet(benchmark::State& state) {
    Installation inst;
    InterfaceDefClass defs(inst.services);
    for (auto _ : state) {
        // Init runs inside the loop, so each iteration times a full reload of both files. The last
        // slot is read afterwards so the work cannot be optimised away.
        defs.Init();
        benchmark::DoNotOptimize(defs.GetDef(kDefinitionSlots - 1));
    }
    state.SetBytesProcessed(state.iterations() * inst.bytes);
}
BENCHMARK(BM_InitFullDefinitionSet)->Unit(benchmark::kMicrosecond);

void BM_MatchAgainstEverySlot(benchmark::State& state) {
    Installation inst;
    InterfaceDefClass defs(inst.services);
    // Loaded once, before the loop, so only the matching is timed.
    defs.Init();
    defs.FirstWindowText = "    <WIN_CUSTOMER>  \r\n";
    for (auto _ : state) {
        const bool matched =
            defs.ProcessWindowInformation("TARGET - SALES LEDGER", "CUSTOMER RECORD", "    <WIN_NAME>\r\n",
                                          ":App 1:TARGET - SALES LEDGER:App 2:INBOX - OUTLOOK");
        // Any result other than a match on the last slot marks the run as failed instead of
        // reporting a misleading time.
        if (!matched || defs.CurrentSlot != kDefinitionSlots - 1) state.SkipWithError("wrong slot");
    }
}
BENCHMARK(BM_MatchAgainstEverySlot)->Unit(benchmark::kMicrosecond);

}  // namespace
