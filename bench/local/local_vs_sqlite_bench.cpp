// The local data files against the same addresses in SQLite, in one run: exact-postcode searches of
// random known postcodes with the page cache warm and cold, the "postcode, house number" search,
// and at the end a table of both sides' times, file sizes, build times and memory.
//
//   local_vs_sqlite build-sqlite DB CSV...       build the SQLite database from CSV files
//   local_vs_sqlite DIR [benchmark options]      benchmark DIR/PAF_FULL.dat against DIR/addresses.sqlite
//
// bench/local/run.sh makes DIR from a generated database of any size (./dev bench local SIZE), and
// writes the build times and peak memory of both builds to DIR/builds.txt for the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "localdata/local_component.h"
#include "localdata/paf_reader.h"
#include "localdata/postcode_text.h"
#include "platform/stdfs/posix_mapped_file.h"
#include "sqlite_addresses.h"

namespace {

using namespace kestro;
using namespace kestro::localdata;
namespace fs = std::filesystem;

constexpr std::size_t kProbes = 100000;
// SQLite's memory-mapped reading, when asked for: the whole file of the largest data.
constexpr std::int64_t kSqliteMmapBytes = 8LL << 30;

// The anonymous memory of the process (heap and the like, not mapped files), in bytes.
std::size_t AnonymousBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) return std::stoull(line.substr(8)) * 1024;
    }
    return 0;
}

// Drops the file's pages from the page cache. Pages that a process has mapped stay, so a mapping is
// let go of first (madvise: its next reads fault the pages in again, from the disk).
void EvictFromPageCache(const std::string& path, std::string_view mapped = {}) {
    if (!mapped.empty()) {
        const long page = sysconf(_SC_PAGESIZE);
        auto* start = const_cast<char*>(mapped.data());
        madvise(start, mapped.size() + static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(start) % page),
                MADV_DONTNEED);
    }
    if (path.empty()) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

struct Build {
    double seconds = 0;
    double peakMb = 0;
};

struct Data {
    std::string dir, fullPath, thoroughfarePath, sqlitePath;
    std::vector<MappedFile*> mapped;  // the component's mappings (it owns them); its live ones the last two
    std::unique_ptr<LocalAddressComponent> component;
    std::unique_ptr<PafReader> reader;
    MappedFile* readerFile = nullptr;
    std::unique_ptr<bench::SqliteAddresses> sqlite, sqliteMmap;
    std::vector<std::string> postcodes;  // random known postcodes
    std::vector<std::string> numbered;   // "postcode, house number" of a numbered address of each
    std::size_t componentAnonBytes = 0;  // memory the component took beyond its mapped files
    std::map<std::string, Build> builds;

    explicit Data(const std::string& folder) : dir(folder) {
        fullPath = (fs::path(dir) / kFullDataFile).string();
        thoroughfarePath = (fs::path(dir) / kThoroughfareDataFile).string();
        sqlitePath = (fs::path(dir) / "addresses.sqlite").string();

        sqlite = std::make_unique<bench::SqliteAddresses>(sqlitePath, 0);
        sqliteMmap = std::make_unique<bench::SqliteAddresses>(sqlitePath, kSqliteMmapBytes);
        postcodes = sqlite->RandomPostcodes(kProbes, 7);

        auto file = std::make_unique<PosixMappedFile>();
        readerFile = file.get();
        reader = std::make_unique<PafReader>(std::move(file));
        if (!reader->Open(fullPath, PafKind::Full)) throw std::runtime_error(reader->Error());
        for (const std::string& pc : postcodes) {
            for (const PafAddress& a : reader->FindPostcode(pc)) {
                if (a.number != 0 && a.building.empty()) {
                    numbered.push_back(pc + ", " + std::to_string(a.number));
                    break;
                }
            }
        }

        // The component as an installation opens it, and what it holds after many searches.
        const std::size_t before = AnonymousBytes();
        component = std::make_unique<LocalAddressComponent>(
            [this] {
                auto f = std::make_unique<PosixMappedFile>();
                mapped.push_back(f.get());
                return f;
            },
            [](const std::string& path) { return fs::exists(path); });
        component->LMSetDataPath(dir);
        if (!component->DataReady()) throw std::runtime_error(component->DataProblem());
        for (std::size_t i = 0; i < 20000; ++i) {
            component->GetFullAddressToList(postcodes[i % postcodes.size()]);
            while (!component->GetFullAddressLineForSelection().empty()) {
            }
            component->GetThoroughfareAddressRecord(postcodes[i % postcodes.size()]);
        }
        const std::size_t after = AnonymousBytes();
        componentAnonBytes = after > before ? after - before : 0;

        std::ifstream in(fs::path(dir) / "builds.txt");
        std::string name;
        Build b;
        while (in >> name >> b.seconds >> b.peakMb) builds[name] = b;
    }
};

Data* g_data = nullptr;

// Checks that both sides list the same rows for the probes, so that the times compare like with like.
void CheckSameRows(Data& d) {
    for (std::size_t i = 0; i < 200 && i < d.numbered.size(); ++i) {
        for (const std::string& text : {d.postcodes[i], d.numbered[i]}) {
            const auto ours = d.reader->Search(text), theirs = d.sqlite->Search(text);
            if (ours != theirs || ours.empty())
                throw std::runtime_error("the two sides list different rows for " + text);
        }
    }
}

// --- warm ----------------------------------------------------------------------------------------

template <typename Search>
void RunSearches(benchmark::State& state, const std::vector<std::string>& texts, Search search) {
    std::size_t i = 0, rows = 0;
    for (auto _ : state) {
        auto found = search(texts[i++ % texts.size()]);
        rows += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void OursPostcode(benchmark::State& state) {
    RunSearches(state, g_data->postcodes, [](const std::string& t) { return g_data->reader->Search(t); });
}
void SqlitePostcode(benchmark::State& state) {
    RunSearches(state, g_data->postcodes, [](const std::string& t) { return g_data->sqlite->Search(t); });
}
void SqliteMmapPostcode(benchmark::State& state) {
    RunSearches(state, g_data->postcodes, [](const std::string& t) { return g_data->sqliteMmap->Search(t); });
}
void OursHouseNumber(benchmark::State& state) {
    RunSearches(state, g_data->numbered, [](const std::string& t) { return g_data->reader->Search(t); });
}
void SqliteHouseNumber(benchmark::State& state) {
    RunSearches(state, g_data->numbered, [](const std::string& t) { return g_data->sqlite->Search(t); });
}
void SqliteMmapHouseNumber(benchmark::State& state) {
    RunSearches(state, g_data->numbered, [](const std::string& t) { return g_data->sqliteMmap->Search(t); });
}

// The same searches without copying the rows: each row's texts are read where they lie (the mapped
// file; SQLite's row), as a caller that only looks at them would read them.
template <typename Source>
void VisitSearches(benchmark::State& state, const std::vector<std::string>& texts, const Source& source) {
    std::size_t i = 0, rows = 0;
    for (auto _ : state) {
        const PostcodeSearch s = ReadPostcodeSearch(texts[i++ % texts.size()]);
        std::size_t matching = 0;
        rows += source.VisitPostcode(s.code, [&](const PafAddressView& a) {
            if (PremiseMatches(a, s.premise)) ++matching;
            benchmark::DoNotOptimize(a.street.data());
        });
        benchmark::DoNotOptimize(matching);
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void OursPostcodeViews(benchmark::State& state) { VisitSearches(state, g_data->postcodes, *g_data->reader); }
void SqlitePostcodeViews(benchmark::State& state) { VisitSearches(state, g_data->postcodes, *g_data->sqlite); }
void SqliteMmapPostcodeViews(benchmark::State& state) { VisitSearches(state, g_data->postcodes, *g_data->sqliteMmap); }
void OursHouseNumberViews(benchmark::State& state) { VisitSearches(state, g_data->numbered, *g_data->reader); }
void SqliteHouseNumberViews(benchmark::State& state) { VisitSearches(state, g_data->numbered, *g_data->sqlite); }
void SqliteMmapHouseNumberViews(benchmark::State& state) {
    VisitSearches(state, g_data->numbered, *g_data->sqliteMmap);
}

// The rows' display lines, as the lookup window lists them: the component, and SQLite's rows made
// into the same lines.
void OursComponentLines(benchmark::State& state) {
    LocalAddressComponent& c = *g_data->component;
    std::size_t i = 0;
    for (auto _ : state) {
        c.GetFullAddressToList(g_data->postcodes[i++ % g_data->postcodes.size()]);
        for (std::string line; !(line = c.GetFullAddressLineForSelection()).empty();) benchmark::DoNotOptimize(line);
    }
    state.counters["anon_KB"] = static_cast<double>(g_data->componentAnonBytes) / 1e3;
}
void SqliteLines(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        for (const PafAddress& a : g_data->sqlite->Search(g_data->postcodes[i++ % g_data->postcodes.size()])) {
            std::string line = DisplayLine(a);
            benchmark::DoNotOptimize(line);
        }
    }
}

// --- cold: each search after the data file has left the page cache ------------------------------

long MajorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_majflt;
}

void OursPostcodeCold(benchmark::State& state) {
    Data& d = *g_data;
    std::size_t i = 7;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every mapping of the file lets go of its pages (the component's too), or they stay cached.
        for (MappedFile* m : {d.readerFile, d.mapped[d.mapped.size() - 2], d.mapped[d.mapped.size() - 1]})
            EvictFromPageCache("", m->Bytes());
        EvictFromPageCache(d.fullPath);
        EvictFromPageCache(d.thoroughfarePath);
        const long before = MajorFaults();
        state.ResumeTiming();
        benchmark::DoNotOptimize(d.reader->Search(d.postcodes[i++ % d.postcodes.size()]));
        state.PauseTiming();
        faults += MajorFaults() - before;
        state.ResumeTiming();
    }
    state.counters["page_reads"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

void SqliteColdWith(benchmark::State& state, std::int64_t mmapBytes) {
    Data& d = *g_data;
    // The connection of the warm searches maps the file: its pages would stay cached. The cold
    // searches come last, so it is no longer needed.
    d.sqliteMmap.reset();
    std::size_t i = 7;
    for (auto _ : state) {
        state.PauseTiming();
        // A new connection: SQLite's own cache (and mapping) goes with the old one.
        std::unique_ptr<bench::SqliteAddresses> fresh;
        fresh = std::make_unique<bench::SqliteAddresses>(d.sqlitePath, mmapBytes);
        fresh->FindPostcode("ZZ99 9ZZ");  // the schema read, as an open connection has it
        EvictFromPageCache(d.sqlitePath);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fresh->Search(d.postcodes[i++ % d.postcodes.size()]));
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
void SqlitePostcodeCold(benchmark::State& state) { SqliteColdWith(state, 0); }
void SqliteMmapPostcodeCold(benchmark::State& state) { SqliteColdWith(state, kSqliteMmapBytes); }

// --- the table at the end ------------------------------------------------------------------------

class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // Warm searches by the processor time they take: on a machine shared with other work the
            // wall-clock time counts the waits for a core too. Cold ones by the wall clock: their time
            // is the wait for the disk.
            const bool cold = r.benchmark_name().find("Cold") != std::string::npos;
            microseconds_[r.benchmark_name()] =
                (cold ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime()) * ToMicroseconds(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const Data& d = *g_data;
        std::ostream& out = GetOutputStream();
        out << std::fixed << std::setprecision(1);
        out << "\nLocal data files against SQLite, " << d.reader->AddressCount() << " addresses of "
            << d.reader->EntryCount() << " index entries (" << d.dir << ")\n";
        out << "  search (microseconds; warm:    ours   SQLite  SQLite mmap   SQLite/ours  (mmap)/ours\n"
               "  processor, cold: wall clock)\n";
        Line(out, "postcode, warm", "OursPostcode", "SqlitePostcode", "SqliteMmapPostcode");
        Line(out, "postcode, house no., warm", "OursHouseNumber", "SqliteHouseNumber", "SqliteMmapHouseNumber");
        Line(out, "postcode, rows not copied", "OursPostcodeViews", "SqlitePostcodeViews", "SqliteMmapPostcodeViews");
        Line(out, "house no., rows not copied", "OursHouseNumberViews", "SqliteHouseNumberViews",
             "SqliteMmapHouseNumberViews");
        Line(out, "postcode, display lines", "OursComponentLines", "SqliteLines", "");
        Line(out, "postcode, cold", "OursPostcodeCold/iterations:300", "SqlitePostcodeCold/iterations:300",
             "SqliteMmapPostcodeCold/iterations:300");
        const double ours = Mb(d.fullPath) + Mb(d.thoroughfarePath), theirs = Mb(d.sqlitePath);
        out << "  files (MB): ours " << ours << " (" << Mb(d.fullPath) << " + " << Mb(d.thoroughfarePath)
            << "), SQLite " << theirs << ": ours are " << std::setprecision(2) << ours / theirs
            << std::setprecision(1) << " of SQLite's\n";
        for (const auto& [name, b] : d.builds)
            out << "  build " << name << ": " << b.seconds << " s, " << b.peakMb << " MB of memory at most\n";
        out << "  the component's memory beyond its mapped files: " << std::setprecision(0)
            << static_cast<double>(d.componentAnonBytes) / 1e3 << " KB\n";
    }

private:
    static double ToMicroseconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-3;
        case benchmark::kMicrosecond: return 1;
        case benchmark::kMillisecond: return 1e3;
        case benchmark::kSecond: return 1e6;
        }
        return 1;
    }
    static double Mb(const std::string& path) {
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        return ec ? 0 : static_cast<double>(size) / 1e6;
    }
    double Time(const std::string& name) const {
        const auto it = microseconds_.find(name);
        return it == microseconds_.end() ? 0 : it->second;
    }
    void Line(std::ostream& out, const char* what, const std::string& ours, const std::string& sqlite,
              const std::string& sqliteMmap) const {
        const double o = Time(ours), s = Time(sqlite), m = sqliteMmap.empty() ? 0 : Time(sqliteMmap);
        out << "  " << std::left << std::setw(28) << what << std::right << std::setprecision(2) << std::setw(7) << o
            << std::setw(9) << s << std::setw(13) << m << std::setprecision(1) << std::setw(13)
            << (o > 0 ? s / o : 0) << std::setw(13) << (o > 0 && m > 0 ? m / o : 0) << "\n";
    }

    std::map<std::string, double> microseconds_;
};

int BuildSqlite(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: local_vs_sqlite build-sqlite DB CSV...\n";
        return 2;
    }
    std::string problem;
    if (!bench::BuildSqliteAddresses(std::vector<std::string>(argv + 3, argv + argc), argv[2], problem)) {
        std::cerr << "local_vs_sqlite: " << problem << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "build-sqlite") return BuildSqlite(argc, argv);
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "usage: local_vs_sqlite DIR [benchmark options]   (DIR: PAF_FULL.dat, PAF_THOURGHFARE.dat, "
                     "addresses.sqlite)\n       local_vs_sqlite build-sqlite DB CSV...\n";
        return 2;
    }
    const std::string dir = argv[1];
    argv[1] = argv[0];
    --argc;
    ++argv;
    try {
        static Data data(dir);
        g_data = &data;
        CheckSameRows(data);
    } catch (const std::exception& e) {
        std::cerr << "local_vs_sqlite: " << e.what() << "\n";
        return 1;
    }
    benchmark::RegisterBenchmark("OursPostcode", OursPostcode);
    benchmark::RegisterBenchmark("SqlitePostcode", SqlitePostcode);
    benchmark::RegisterBenchmark("SqliteMmapPostcode", SqliteMmapPostcode);
    benchmark::RegisterBenchmark("OursHouseNumber", OursHouseNumber);
    benchmark::RegisterBenchmark("SqliteHouseNumber", SqliteHouseNumber);
    benchmark::RegisterBenchmark("SqliteMmapHouseNumber", SqliteMmapHouseNumber);
    benchmark::RegisterBenchmark("OursPostcodeViews", OursPostcodeViews);
    benchmark::RegisterBenchmark("SqlitePostcodeViews", SqlitePostcodeViews);
    benchmark::RegisterBenchmark("SqliteMmapPostcodeViews", SqliteMmapPostcodeViews);
    benchmark::RegisterBenchmark("OursHouseNumberViews", OursHouseNumberViews);
    benchmark::RegisterBenchmark("SqliteHouseNumberViews", SqliteHouseNumberViews);
    benchmark::RegisterBenchmark("SqliteMmapHouseNumberViews", SqliteMmapHouseNumberViews);
    benchmark::RegisterBenchmark("OursComponentLines", OursComponentLines);
    benchmark::RegisterBenchmark("SqliteLines", SqliteLines);
    for (auto* b : {benchmark::RegisterBenchmark("OursPostcodeCold", OursPostcodeCold),
                    benchmark::RegisterBenchmark("SqlitePostcodeCold", SqlitePostcodeCold),
                    benchmark::RegisterBenchmark("SqliteMmapPostcodeCold", SqliteMmapPostcodeCold)})
        b->Iterations(300)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
