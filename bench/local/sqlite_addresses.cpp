/*
 * Builds and reads the SQLite side of the comparison. BuildSqliteAddresses loads the CSV rows into
 * one table in a single transaction, then adds the postcode index and planner statistics, all
 * under a temporary name that is renamed only when every step has succeeded. SqliteAddresses opens
 * that file read-only and immutable and prepares one persistent statement keyed by normalised
 * postcode. FindPostcode and Search both run through VisitPostcode, which binds the key held in
 * key_, steps the rows and resets the statement, so calls on one object must not overlap.
 */
#include "sqlite_addresses.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "localdata/csv_reader.h"
#include "localdata/paf_address_from_row.h"
#include "localdata/postcode_text.h"

namespace kestro::bench {

namespace {

// Runs SQL that returns no rows. On failure the error names the statement, using "?" when SQLite
// gave no message, and SQLite's message is freed before the throw.
void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string what = std::string(sql) + ": " + (message ? message : "?");
        sqlite3_free(message);
        throw std::runtime_error(what);
    }
}

// SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times. A failure throws
// with the SQL text and the connection's error.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
    return s;
}

// SQLITE_STATIC means SQLite does not copy the text. The bytes must therefore stay alive until the
// statement has been stepped and reset, which is why BindPostcode keeps its key in the member
// key_.
void BindText(sqlite3_stmt* s, int i, std::string_view text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Parameters 1 to 8 follow the table's column order. The reset after the step lets the same
// statement take the next row's values.
void Insert(sqlite3_stmt* s, const localdata::PafAddress& a, const std::string& key) {
    BindText(s, 1, key);
    BindText(s, 2, a.organisation);
    BindText(s, 3, a.building);
    sqlite3_bind_int64(s, 4, a.number);
    BindText(s, 5, a.street);
    BindText(s, 6, a.locality);
    BindText(s, 7, a.town);
    BindText(s, 8, a.county);
    if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error("insert failed");
    sqlite3_reset(s);
}

}  // namespace

bool BuildSqliteAddresses(const std::vector<std::string>& csvFiles, const std::string& path, std::string& problem) {
    const std::string temp = path + ".tmp";
    // Removes a temporary file left behind by an earlier build that stopped partway.
    std::filesystem::remove(temp);
    sqlite3* db = nullptr;
    try {
        if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + temp);
        // Nothing is kept of a build that stops: no journal, no waiting for the disk.
        Exec(db, "PRAGMA journal_mode=OFF");
        Exec(db, "PRAGMA synchronous=OFF");
        // A negative cache_size counts KiB, so this asks for about 200 MB of page cache during the
        // build.
        Exec(db, "PRAGMA cache_size=-200000");
        Exec(db,
             "CREATE TABLE addresses(postcode TEXT NOT NULL, organisation TEXT NOT NULL, building TEXT NOT NULL, "
             "number INTEGER NOT NULL, street TEXT NOT NULL, locality TEXT NOT NULL, town TEXT NOT NULL, "
             "county TEXT NOT NULL)");
        // All inserts share this one transaction and are committed together at COMMIT.
        Exec(db, "BEGIN");
        sqlite3_stmt* insert = Prepare(db, "INSERT INTO addresses VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        for (const std::string& csv : csvFiles) {
            std::ifstream in(csv, std::ios::binary);
            if (!in) throw std::runtime_error("cannot open " + csv);
            LocalAddressCsvReader reader(in);
            LocalAddressRow row;
            while (reader.Next(row)) {
                const localdata::PafAddress a = localdata::PafAddressOf(std::move(row));
                const std::string key = localdata::NormalisePostcode(a.postcode);
                // Rows whose postcode normalises to an empty key are left out of the table.
                if (!key.empty()) Insert(insert, a, key);
            }
            if (!reader.Problem().empty()) throw std::runtime_error(csv + ": " + reader.Problem());
        }
        sqlite3_finalize(insert);
        Exec(db, "COMMIT");
        // Creating the index after the rows are in builds it once over the whole table, instead of
        // updating it on every insert.
        Exec(db, "CREATE INDEX addresses_by_postcode ON addresses(postcode)");
        // Gathers statistics that SQLite's query planner uses.
        Exec(db, "ANALYZE");
        sqlite3_close(db);
        db = nullptr;
        // The rename happens only after the close, so path never holds a partly built database.
        std::filesystem::rename(temp, path);
        return true;
    } catch (const std::exception& e) {
        problem = e.what();
        if (db) sqlite3_close(db);
        // Any failure removes the temporary file, and path is left as it was.
        std::filesystem::remove(temp);
        return false;
    }
}

SqliteAddresses::SqliteAddresses(const std::string& path, std::int64_t mmapBytes) {
    // Read-only and immutable: no journal or WAL is looked for and no lock is taken, the most a
    // reader of a file that never changes can ask of SQLite.
    const std::string uri = "file:" + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
    // A value of 0 turns memory-mapped reading off, so every read goes through SQLite's page
    // cache.
    Exec(db_, ("PRAGMA mmap_size=" + std::to_string(mmapBytes)).c_str());
    // ORDER BY rowid returns a postcode's rows in the order they were inserted, which is the CSV
    // order.
    byPostcode_ = Prepare(db_,
                          "SELECT organisation, building, number, street, locality, town, county, postcode "
                          "FROM addresses WHERE postcode = ?1 ORDER BY rowid");
}

SqliteAddresses::~SqliteAddresses() {
    sqlite3_finalize(byPostcode_);
    sqlite3_close(db_);
}

bool SqliteAddresses::BindPostcode(std::string_view postcode) const {
    key_ = localdata::NormalisePostcode(postcode);
    if (key_.empty()) return false;
    BindText(byPostcode_, 1, key_);
    return true;
}

std::vector<localdata::PafAddress> SqliteAddresses::FindPostcode(std::string_view postcode) const {
    std::vector<localdata::PafAddress> rows;
    VisitPostcode(postcode, [&rows](const localdata::PafAddressView& a) { rows.push_back(localdata::ToAddress(a)); });
    return rows;
}

std::vector<localdata::PafAddress> SqliteAddresses::Search(std::string_view text) const {
    const localdata::PostcodeSearch s = localdata::ReadPostcodeSearch(text);
    // Text that does not read as a postcode search gives no rows.
    if (s.kind != localdata::PostcodeSearchKind::Postcode) return {};
    return localdata::FilterPremise(FindPostcode(s.code), s.premise);
}

std::vector<std::string> SqliteAddresses::RandomPostcodes(std::size_t count, unsigned seed) const {
    // The largest rowid bounds the draw. For example, with rows = 800000, random() % 800000 gives
    // 0 to 799999, and the +1 makes that 1 to 800000. A drawn rowid with no row adds nothing and
    // the loop draws again. An empty table returns no postcodes.
    sqlite3_stmt* last = Prepare(db_, "SELECT max(rowid) FROM addresses");
    sqlite3_step(last);
    const std::int64_t rows = sqlite3_column_int64(last, 0);
    sqlite3_finalize(last);
    sqlite3_stmt* at = Prepare(db_, "SELECT postcode FROM addresses WHERE rowid = ?1");
    std::mt19937_64 random(seed);
    std::vector<std::string> postcodes;
    while (rows > 0 && postcodes.size() < count) {
        sqlite3_bind_int64(at, 1, static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(rows)) + 1);
        if (sqlite3_step(at) == SQLITE_ROW) postcodes.emplace_back(Column(at, 0));
        sqlite3_reset(at);
    }
    sqlite3_finalize(at);
    return postcodes;
}

// Frees the memory this connection holds but is not using, including cached pages.
void SqliteAddresses::ReleaseCache() const { sqlite3_db_release_memory(db_); }

}  // namespace kestro::bench
