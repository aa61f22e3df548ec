// A postcode lookup in a local address-data file of 200,000 postcodes (800,000 addresses), as the
// local-data mode answers it: the whole search text in, the rows' display lines out. The file is
// written once, with the time and size reported as counters of the first benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "localdata/paf_reader.h"
#include "localdata/paf_writer.h"
#include "platform/stdfs/posix_mapped_file.h"

namespace {

using namespace kestro::localdata;

// 200,000 postcodes with 4 addresses each make the 800,000 addresses the file holds.
constexpr int kPostcodes = 200000;
constexpr int kPerPostcode = 4;

// Postcode i of the generated file: 500 districts of 400 postcodes, ten sectors of 40 each.
std::string GeneratedPostcode(int i) {
    // For example, i = 401 gives district 1, j = 1 and k = 1, which builds "AB2 0AB". The first
    // letter grows by one every 99 districts, and the second letter stays 'B' while fewer than
    // 2,574 districts are used.
    const int district = i / 400, j = i % 400, k = j % 40;
    std::string pc;
    pc += static_cast<char>('A' + district / 99 % 26);
    pc += static_cast<char>('B' + district / 99 / 26);
    pc += std::to_string(district % 99 + 1) + " " + std::to_string(j / 40);
    pc += static_cast<char>('A' + k / 8);
    pc += static_cast<char>('A' + k % 8);
    return pc;
}

struct BenchFile {
    std::filesystem::path dir;
    std::string path;
    double writeSeconds = 0;
    std::uintmax_t bytes = 0;
    std::vector<std::string> probes;  // postcodes of the file in a random order, some in other spellings
    // The reader owns its mapped file and stays open for the life of the process, so every
    // benchmark searches the same mapping.
    PafReader reader{std::make_unique<kestro::PosixMappedFile>()};

    BenchFile() {
        // A random number in the folder name gives each run its own folder.
        dir = std::filesystem::temp_directory_path() / ("kestro-bench-localdata-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        path = (dir / "PAF_FULL.dat").string();
        std::vector<PafAddress> addresses;
        addresses.reserve(kPostcodes * kPerPostcode);
        std::mt19937 random(7);
        for (int i = 0; i < kPostcodes; ++i) {
            const std::string pc = GeneratedPostcode(i);
            for (int n = 0; n < kPerPostcode; ++n) {
                PafAddress a;
                a.postcode = pc;
                a.number = static_cast<std::uint32_t>(n * 2 + 1);
                // Eight consecutive postcodes share a street, 2,000 share a town and 20,000 share
                // a county. Every third postcode has a locality.
                a.street = "Street " + std::to_string(i / 8);
                a.locality = (i % 3 == 0) ? "Locality " + std::to_string(i / 900) : "";
                a.town = "Town " + std::to_string(i / 2000);
                a.county = "County " + std::to_string(i / 20000);
                if (random() % 10 == 0) a.organisation = "Business " + std::to_string(random() % 50000);
                if (random() % 8 == 0) a.building = "House " + std::to_string(random() % 5000);
                addresses.push_back(std::move(a));
            }
            // Odd-numbered postcodes keep their space and even-numbered ones lose it. For example,
            // i = 400 gives "AB2 0AA", which is searched as "AB20AA", so both spellings are
            // exercised.
            probes.push_back(i % 2 ? pc : pc.substr(0, pc.find(' ')) + pc.substr(pc.find(' ') + 1));
        }
        const auto start = std::chrono::steady_clock::now();
        const PafWriteResult w = WritePafFile(path, PafKind::Full, addresses);
        writeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!w.ok) throw std::runtime_error(w.error);
        bytes = std::filesystem::file_size(path);
        // The shuffle continues the same seeded engine, so the probe order is the same in every
        // run. Consecutive searches do not land on neighbouring postcodes.
        std::shuffle(probes.begin(), probes.end(), random);
        if (!reader.Open(path, PafKind::Full)) throw std::runtime_error(reader.Error());
    }
    ~BenchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

BenchFile& File() {
    // The file is built on the first call only. Its destructor deletes the folder when the program
    // exits.
    static BenchFile file;
    return file;
}

void BM_LocalExactPostcode(benchmark::State& state) {
    BenchFile& f = File();
    std::size_t i = 0, rows = 0;
    for (auto _ : state) {
        const auto found = f.reader.Search(f.probes[i++ % f.probes.size()]);
        rows += found.size();
        benchmark::DoNotOptimize(found);
    }
    // Every probe is a postcode of the file, and each has exactly four addresses. Anything other
    // than iterations × 4 rows means a search missed.
    if (rows != static_cast<std::size_t>(state.iterations()) * kPerPostcode) state.SkipWithError("a postcode of the file was not found");
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
    state.counters["write_s"] = f.writeSeconds;
}
BENCHMARK(BM_LocalExactPostcode);

void BM_LocalExactPostcodeDisplayLines(benchmark::State& state) {
    BenchFile& f = File();
    std::size_t i = 0;
    for (auto _ : state) {
        std::vector<std::string> lines;
        // The house numbers are 1, 3, 5 and 7 (n × 2 + 1), so 3 is one of the numbers of every
        // postcode.
        for (const auto& a : f.reader.Search(f.probes[i++ % f.probes.size()] + ", 3")) lines.push_back(DisplayLine(a));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LocalExactPostcodeDisplayLines);

void BM_LocalOutwardCode(benchmark::State& state) {
    BenchFile& f = File();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& pc = f.probes[i++ % f.probes.size()];
        // Cutting the last three characters leaves the outward code. For example, "AB2 0AB"
        // becomes "AB2 " and "AB20AB" becomes "AB2".
        benchmark::DoNotOptimize(f.reader.Search(pc.substr(0, pc.size() - 3)));
    }
}
BENCHMARK(BM_LocalOutwardCode);

void BM_LocalOpenWithChecksum(benchmark::State& state) {
    BenchFile& f = File();
    for (auto _ : state) {
        // A new reader is made on each iteration, so the time includes mapping the file and
        // whatever Open checks.
        PafReader reader(std::make_unique<kestro::PosixMappedFile>());
        if (!reader.Open(f.path, PafKind::Full)) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_LocalOpenWithChecksum)->Unit(benchmark::kMillisecond);

}  // namespace
