#pragma once
// The deterministic sample data of the lookup server: the same size and seed always give the same
// database, so tests, demos and benchmarks can name postcodes and accounts in advance.
#include <cstdint>
#include <ostream>
#include <string>

#include "sqlite_db.h"

namespace kestro::lookup {

struct SampleDataOptions {
    // "small" (a few thousand addresses: tests and the demo), "medium", "large" (one million
    // postcodes) or "full" (the UK's size: about 1.75 million postcodes and 30 million addresses).
    std::string size = "small";
    std::uint64_t seed = 20261212;
};

// The number of UK postcodes of a size name, or 0 for an unknown name.
std::int64_t PostcodeCountForSize(const std::string& size);

// The demo account every generated database holds (its password is random, see --demo-account).
inline constexpr std::int64_t kDemoCoid = 10001;
inline constexpr std::int64_t kDemoCredits = 1000000000;

// Fills an empty database (schema already created) with the sample data. Progress lines go to
// progress when given.
void GenerateSampleData(Connection& db, const SampleDataOptions& options, std::ostream* progress);

// Creates the database file at path with generated sample data. It is built under a temporary name
// beside it and renamed when complete, so an interrupted generation never leaves a half-filled
// database behind.
void CreateSampleDatabase(const std::string& path, const SampleDataOptions& options, std::ostream* progress);

}  // namespace kestro::lookup
