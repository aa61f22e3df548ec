// Reading the rows of a full search reply (2,500 rows) from its text: our tag reader against
// pugixml, the DOM parser one would otherwise pick. Both end with the same rows and ids.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "common/tags.h"
#include "common/text_utils.h"
#include "lookup/reply_rows.h"

namespace {

constexpr int kRows = 2500;

std::string MakeReply(int rows) {
    std::string reply =
        "<QueryData><Confirm>Yes</Confirm><ErrorMessage></ErrorMessage><COID>10234</COID>"
        "<CompanyName>6A6B6C3D3E3F</CompanyName><CreditsLeft>2437</CreditsLeft>"
        "<CurrentProgVersionNo>30100</CurrentProgVersionNo><CurrentDefVersionNo>1.0421</CurrentDefVersionNo>"
        "<Charged>1</Charged><CO_COUNTRY>UK</CO_COUNTRY><CO_Domain_ID>1</CO_Domain_ID>"
        "<Credits_Display_Text>Lookup Credits: 2437</Credits_Display_Text><AddressData>";
    for (int i = 0; i < rows; ++i) {
        reply += "<record><id>" + std::to_string(4810000 + i) + "</id><Line>  Flat " +
                 std::to_string(i % 40 + 1) + ", " + std::to_string(i / 40 + 1) +
                 " Victoria Road, Marshby, Cambridgeshire, ZZ99 4IU</Line></record>";
    }
    reply += "</AddressData><BuyMoreCredits>Buy more credits</BuyMoreCredits></QueryData>";
    return reply;
}

const std::string& Reply() {
    static const std::string reply = MakeReply(kRows);
    return reply;
}

double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Several runs of each, reported by their mean, median, spread and fastest run: on a machine shared
// with other work a single run can be slowed down at random.
void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(7)->DisplayAggregatesOnly(true);
    b->ComputeStatistics("min", Fastest);
}

void Check(benchmark::State& state, const kestro::ReplyRows& rows) {
    if (rows.rows.size() != kRows || rows.ids.At(kRows - 1) != std::to_string(4810000 + kRows - 1)) {
        state.SkipWithError("rows read wrongly");
    }
}

// As the search reads it: the AddressData element taken out of the reply, then its rows.
void BM_ReplyRows_TagReader(benchmark::State& state) {
    const std::string& reply = Reply();
    for (auto _ : state) {
        const kestro::ReplyRows rows =
            kestro::ReadReplyRows(kestro::GetBetweenTags("<AddressData>", reply, "</AddressData>"));
        Check(state, rows);
        benchmark::DoNotOptimize(&rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ReplyRows_TagReader)->Apply(Repeated);

// The same with pugixml: parse the reply, walk the records, keep each row as our reader does.
void BM_ReplyRows_Pugixml(benchmark::State& state) {
    const std::string& reply = Reply();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(reply.data(), reply.size());
        kestro::ReplyRows rows;
        std::size_t index = 0;
        for (pugi::xml_node record : doc.child("QueryData").child("AddressData").children("record")) {
            const char* id = record.child_value("id");
            const char* line = record.child_value("Line");
            rows.ids.Set(index, id);
            if (std::strchr(line, '|') != nullptr) {
                rows.thoroughfare = kestro::AddressListEntry{id, line};
                break;
            }
            rows.rows.Add(id, kestro::TrimBlanks(line));
            ++index;
        }
        rows.count = index;
        Check(state, rows);
        benchmark::DoNotOptimize(&rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ReplyRows_Pugixml)->Apply(Repeated);

// The console report, then how many times faster the tag reader read the rows than pugixml (CPU time of
// the fastest run of each, the one least disturbed by other work on the machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if ((run.run_type != Run::RT_Iteration && !fastest) || run.error_occurred) continue;
            double* best = run.run_name.function_name == "BM_ReplyRows_TagReader" ? &tagReader_
                           : run.run_name.function_name == "BM_ReplyRows_Pugixml"  ? &pugixml_
                                                                                   : nullptr;
            if (best != nullptr && (*best == 0 || run.GetAdjustedCPUTime() < *best)) {
                *best = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (tagReader_ > 0 && pugixml_ > 0) {
            GetOutputStream() << std::fixed << std::setprecision(1) << "Rows of a " << kRows
                              << "-row reply: tag reader " << tagReader_ << " us, pugixml " << pugixml_
                              << " us; the tag reader is " << pugixml_ / tagReader_ << " times as fast.\n";
        }
    }

private:
    double tagReader_ = 0;
    double pugixml_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Keep freed memory in the process between iterations: otherwise glibc hands the large blocks of
    // both readers back to the kernel every time, and page faults, not reading, fill the figures.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
