/*
 * Fills a fresh database with deterministic sample data: a demo account, UK postcode units with
 * their addresses, a word index over them, and US ZIP addresses. One splitmix64 generator is
 * passed through the generator functions in a fixed order, so the order of calls and draws fixes
 * the output; adding, removing or reordering any draw changes every value after it.
 * CreateSampleDatabase builds the data under a temporary name with journaling off and renames the
 * file at the end. GenerateSampleData writes everything inside one transaction and ends by
 * recording size, seed and schema version in the meta table.
 */
#include "sample_data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "name_tables.h"
#include "password_hash.h"
#include "schema.h"

namespace kestro::lookup {

namespace {

// splitmix64: small, fast and the same on every platform and standard library (the standard
// distributions are not), which the determinism of the data rests on.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::int64_t Below(std::int64_t n) { return static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(n)); }
    // Below(100) yields 0..99, so Chance(20) is true for the 20 draws 0..19 of 100.
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T, size_t N>
    T Pick(const T (&table)[N]) {
        // N comes from the array type, so every entry of the table can be drawn; each pick uses
        // exactly one draw.
        return table[Below(static_cast<std::int64_t>(N))];
    }

private:
    // Moved on by a fixed step on each Next, so the whole sequence follows from the seed alone.
    std::uint64_t state_;
};

// The letters of the last two characters of a UK postcode (C, I, K, M, O and V are never used).
const char kUnitLetters[] = "ABDEFGHJLNPQRSTUWXYZ";
// kUnitLetters also holds a terminating NUL, so the letter count is kept apart from its size; a
// sector thus has 20 × 20 = 400 letter pairs.
constexpr int kUnitLetterCount = 20;
constexpr int kUnitsPerSector = kUnitLetterCount * kUnitLetterCount;

std::string TownName(Random& r) { return std::string(r.Pick(kTownStarts)) + r.Pick(kTownEnds); }

std::string StreetName(Random& r) { return std::string(r.Pick(kStreetStarts)) + " " + r.Pick(kStreetEnds); }

// Empty entries in kOrganisationEnds give a name with no suffix; the draw is still made, so the
// sequence stays the same either way.
std::string OrganisationName(Random& r) {
    std::string name = std::string(r.Pick(kOrganisationStarts)) + " " + r.Pick(kOrganisationTrades);
    const std::string end = r.Pick(kOrganisationEnds);
    if (!end.empty()) name += " " + end;
    return name;
}

// n split into parts pieces as evenly as possible: the size of piece i.
std::int64_t Share(std::int64_t n, std::int64_t parts, std::int64_t i) { return n / parts + (i < n % parts ? 1 : 0); }

// The three prepared inserts, held by reference; each row resets a statement and binds it again.
struct UkInserts {
    Statement& town;
    Statement& postcode;
    Statement& address;
};

// Running totals across all areas. nextAddress is the id the next address takes, so a unit's
// addresses get the ids first_address .. first_address+count-1. postcodes counts the units written
// so far.
struct UkCounters {
    std::int64_t nextAddress = 1;
    std::int64_t postcodes = 0;
};

// The street and optional locality shared by consecutive units, until the unit count drawn for
// that street runs out.
struct Thoroughfare {
    std::string street, locality;
};

void GenerateDistrict(UkInserts& ins, Random& r, const PostcodeArea& area, int district,
                      std::int64_t units, UkCounters& counters) {
    const std::string town = TownName(r);
    ins.town.Reset().Bind(1, town).Bind(2, area.county).Run();
    // One sector plus one for each 120 units, capped at 10. For 250 units this gives 1 + 2 = 3
    // sectors; for 5000 units it gives 10.
    const std::int64_t sectors = std::min<std::int64_t>(10, 1 + units / 120);
    Thoroughfare street;
    int nextNumber = 1;
    int unitsLeftOnStreet = 0;
    for (std::int64_t s = 0; s < sectors; ++s) {
        // Each sector's share is capped at the 400 letter pairs it can name, so a district holds
        // at most 10 × 400 = 4000 units.
        const std::int64_t sectorUnits = std::min<std::int64_t>(kUnitsPerSector, Share(units, sectors, s));
        // Sectors 0..8 get digits 1..9, and the tenth sector (s = 9) gets 0.
        const int sectorDigit = static_cast<int>((s + 1) % 10);
        // A random start within the 400 pairs, so that sectors don't all begin at "AA".
        const std::int64_t offset = r.Below(kUnitsPerSector);
        for (std::int64_t k = 0; k < sectorUnits; ++k) {
            // A new street comes every 1 to 4 units, with house numbers starting again at 1.
            if (unitsLeftOnStreet == 0) {
                street.locality.clear();
                if (r.Chance(20)) street.locality = TownName(r);
                street.street = StreetName(r);
                nextNumber = 1;
                unitsLeftOnStreet = 1 + static_cast<int>(r.Below(4));
            }
            --unitsLeftOnStreet;
            // 37 is prime to 400, so the units of a sector get distinct, scattered letter pairs.
            const std::int64_t letters = (k * 37 + offset) % kUnitsPerSector;
            char postcode[16];
            // Example: area "CB", district 3, sector digit 2 and letters 57 give 57/20 = 2 → 'D'
            // and 57%20 = 17 → 'X', so the postcode is "CB3 2DX".
            std::snprintf(postcode, sizeof postcode, "%s%d %d%c%c", area.code, district, sectorDigit,
                          kUnitLetters[letters / kUnitLetterCount], kUnitLetters[letters % kUnitLetterCount]);
            // Each unit gets between 1 and 33 addresses.
            const std::int64_t count = 1 + r.Below(33);
            // Unit ids run from 1 with no gaps, one more than the units written before.
            const std::int64_t postcodeId = counters.postcodes + 1;
            auto& p = ins.postcode.Reset();
            p.Bind(1, postcode).Bind(2, postcodeId).Bind(3, street.street).Bind(4, street.locality).Bind(5, town);
            // first_address is the id this unit's first address is about to take. All count
            // addresses follow with consecutive ids, which the range in BuildWordIndex relies on.
            p.Bind(6, area.county).Bind(7, counters.nextAddress).Bind(8, count).Run();
            for (std::int64_t i = 0; i < count; ++i) {
                auto& a = ins.address.Reset();
                a.Bind(1, counters.nextAddress).Bind(2, postcodeId);
                // 5% of addresses get a building name and no number. The rest get a number that
                // steps by 2 in 70% of cases (one side of the street) and by 1 otherwise.
                if (r.Chance(5)) {
                    a.BindNull(3).Bind(4, r.Pick(kBuildingNames));
                } else {
                    a.Bind(3, nextNumber).BindNull(4);
                    nextNumber += r.Chance(70) ? 2 : 1;
                }
                if (r.Chance(10))
                    a.Bind(5, OrganisationName(r));
                else
                    a.BindNull(5);
                a.Run();
                // Incremented after every address, which keeps each unit's ids consecutive.
                ++counters.nextAddress;
            }
            ++counters.postcodes;
        }
    }
}

// The postcode total is split evenly over the areas, each area's share over its districts, and
// each district's share over its sectors.
void GenerateUk(Connection& db, Random& r, std::int64_t postcodes, std::ostream* progress) {
    UkInserts ins{db.Prepare("INSERT INTO towns(name, county) VALUES(?1, ?2)"),
                  db.Prepare("INSERT INTO postcodes(postcode, id, street, locality, town, county, first_address, "
                             "address_count) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                  db.Prepare("INSERT INTO addresses(id, postcode_id, number, building, organisation) "
                             "VALUES(?1, ?2, ?3, ?4, ?5)")};
    UkCounters counters;
    const auto areaCount = static_cast<std::int64_t>(CountOf(kPostcodeAreas));
    for (std::int64_t a = 0; a < areaCount; ++a) {
        const auto& area = kPostcodeAreas[a];
        const std::int64_t areaUnits = Share(postcodes, areaCount, a);
        if (areaUnits == 0) continue;
        const std::int64_t available = 8 + r.Below(20);
        // Between 8 and 27 districts may be drawn, but no more than one per 150 units plus one.
        // For example, 2000 units allow 1 + 13 = 14 districts, so a draw of 20 gives 14.
        const std::int64_t districts = std::min(available, 1 + areaUnits / 150);
        for (std::int64_t d = 0; d < districts; ++d) {
            const std::int64_t units = Share(areaUnits, districts, d);
            if (units > 0) GenerateDistrict(ins, r, area, static_cast<int>(d + 1), units, counters);
        }
        // A progress line is written after every 31 areas.
        if (progress && (a + 1) % 31 == 0)
            *progress << "  " << counters.postcodes << " postcodes, " << counters.nextAddress - 1 << " addresses\n"
                      << std::flush;
    }
}

// Fills the word index once all UK addresses are in (see the schema).
void BuildWordIndex(Connection& db) {
    // Ranks the units by postcode text from 1. The rank becomes the rowid in unit_words, so
    // matches come back in postcode order.
    db.Exec("INSERT INTO unit_order(rank, postcode_id) SELECT row_number() OVER (ORDER BY postcode), id FROM postcodes");
    // Gathers a unit's premises over the id range first_address .. first_address+address_count-1,
    // which only holds because GenerateDistrict gives each unit consecutive address ids.
    db.Exec(
        "INSERT INTO unit_words(rowid, thoroughfare, premises) "
        "SELECT o.rank, p.street || ' ' || p.locality || ' ' || p.town || ' ' || p.postcode, "
        "(SELECT group_concat(coalesce(a.organisation, '') || ' ' || coalesce(a.building, ''), ' ') FROM addresses a "
        "WHERE a.id BETWEEN p.first_address AND p.first_address + p.address_count - 1) "
        "FROM unit_order o JOIN postcodes p ON p.id = o.postcode_id ORDER BY o.rank");
    // The FTS5 'optimize' command merges the index built by the bulk insert.
    db.Exec("INSERT INTO unit_words(unit_words) VALUES('optimize')");
}

void GenerateUs(Connection& db, Random& r, std::int64_t addresses) {
    auto& city = db.Prepare("INSERT INTO us_cities(name, state) VALUES(?1, ?2)");
    auto& address = db.Prepare("INSERT INTO us_addresses(zip5, zip4, number, street, city_id, organisation) "
                               "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    const auto stateCount = static_cast<std::int64_t>(CountOf(kUsStates));
    for (std::int64_t s = 0; s < stateCount; ++s) {
        const auto& state = kUsStates[s];
        const std::int64_t stateAddresses = Share(addresses, stateCount, s);
        // Each state's share gets one ZIP per 200 addresses, kept between 1 and 100. A share of
        // 3000 gives 15 ZIPs; a share of 50 gives 1.
        const std::int64_t zips = std::min<std::int64_t>(100, std::max<std::int64_t>(1, stateAddresses / 200));
        std::int64_t cityId = 0;
        for (std::int64_t z = 0; z < zips; ++z) {
            // A new city comes every five ZIPs; its rowid is read back at once to link the
            // addresses that follow.
            if (z % 5 == 0) {
                city.Reset().Bind(1, TownName(r)).Bind(2, state.code).Run();
                cityId = db.LastInsertId();
            }
            char zip5[8];
            // The state's three-digit prefix and the two-digit ZIP index; z stays below 100, so it
            // always fits in two digits.
            std::snprintf(zip5, sizeof zip5, "%03d%02d", state.zipPrefix, static_cast<int>(z));
            const std::int64_t n = Share(stateAddresses, zips, z);
            std::string street;
            int number = 0;
            int block = 0;
            for (std::int64_t i = 0; i < n; ++i) {
                // A new street every 40 addresses, starting at a house number from 100 to 2000 in
                // steps of 100.
                if (i % 40 == 0) {
                    street = std::string(r.Pick(kUsStreetNames)) + " " + r.Pick(kUsStreetEnds);
                    number = 100 + 100 * static_cast<int>(r.Below(20));
                }
                // A new ZIP+4 block from 1000 to 9998 every 10 addresses.
                if (i % 10 == 0) block = 1000 + static_cast<int>(r.Below(8999));
                char zip4[8];
                std::snprintf(zip4, sizeof zip4, "%04d", block);
                // Numbers rise by 2, 4 or 6, so they stay even along a street.
                number += 2 + 2 * static_cast<int>(r.Below(3));
                address.Reset().Bind(1, zip5).Bind(2, zip4).Bind(3, number).Bind(4, street).Bind(5, cityId);
                if (r.Chance(10))
                    address.Bind(6, OrganisationName(r));
                else
                    address.BindNull(6);
                address.Run();
            }
        }
    }
}

// The demo account, with a password drawn from the system's random source (not from the seed): the
// generated data are no secret. Its password is kept in the meta table for --demo-account and told on
// progress.
void GenerateAccounts(Connection& db, std::ostream* progress) {
    // The accounts row gets only the hash, while the plain password goes to the meta table and the
    // progress stream.
    const std::string password = RandomPassword();
    auto& s = db.Prepare(
        "INSERT INTO accounts(coid, password, email, contact, company, line1, town, county, postcode, country, "
        "domain, charge_option, credits) VALUES(?1, ?2, 'demo@example.com', 'Demo User', 'Kestro Demo Ltd', "
        "'1 Victoria Road', 'Marshby', 'Cambridgeshire', 'CB1 1AA', 'UK', 1, 0, ?3)");
    s.Bind(1, kDemoCoid).Bind(2, HashPassword(password)).Bind(3, kDemoCredits).Run();
    SetMetaValue(db, kMetaDemoCoid, std::to_string(kDemoCoid));
    SetMetaValue(db, kMetaDemoPassword, password);
    if (progress) *progress << "  demo account " << kDemoCoid << ", password " << password << "\n";
}

}  // namespace

std::int64_t PostcodeCountForSize(const std::string& size) {
    if (size == "small") return 250;
    if (size == "medium") return 50000;
    if (size == "large") return 1000000;
    if (size == "full") return 1750000;
    return 0;
}

void GenerateSampleData(Connection& db, const SampleDataOptions& options, std::ostream* progress) {
    const std::int64_t postcodes = PostcodeCountForSize(options.size);
    // An unknown size name is the only case where PostcodeCountForSize gives 0.
    if (postcodes == 0) throw DbError("unknown size " + options.size);
    Random r(options.seed);
    Transaction t(db);
    // The account is written first because it draws nothing from r. The word index needs every UK
    // address in place, so it comes after GenerateUk.
    GenerateAccounts(db, progress);
    GenerateUk(db, r, postcodes, progress);
    BuildWordIndex(db);
    // At least 400 US addresses, even for the 250 postcodes of "small".
    GenerateUs(db, r, std::max<std::int64_t>(400, postcodes));
    // The index is created after the bulk insert rather than kept up row by row.
    db.Exec("CREATE INDEX us_addresses_by_zip ON us_addresses(zip5, zip4)");
    // Example: seed 20261212 gives "1.212".
    SetMetaValue(db, kMetaLookupListVersion, "1." + std::to_string(options.seed % 1000));
    SetMetaValue(db, kMetaSize, options.size);
    SetMetaValue(db, kMetaSeed, std::to_string(options.seed));
    SetMetaValue(db, kMetaSchema, kSchemaVersion);
    t.Commit();
}

void CreateSampleDatabase(const std::string& path, const SampleDataOptions& options, std::ostream* progress) {
    const std::string building = path + ".building";
    std::error_code ignored;
    // A file left by an earlier run that stopped partway is removed, so the build starts from an
    // empty file.
    std::filesystem::remove(building, ignored);
    {
        // The scope closes the connection before the rename.
        Connection db(building, true);
        // Nothing is durable until the rename, so the building file needs no journal.
        db.Exec("PRAGMA journal_mode=OFF");
        db.Exec("PRAGMA synchronous=OFF");
        // A negative cache_size is in KiB, so this is about 200 MB.
        db.Exec("PRAGMA cache_size=-200000");
        CreateSchema(db);
        GenerateSampleData(db, options, progress);
        // WAL is set before the connection closes, so the renamed file is already in the mode the
        // serving connections use.
        db.Exec("PRAGMA journal_mode=WAL");
    }
    std::filesystem::rename(building, path);
}

}  // namespace kestro::lookup
