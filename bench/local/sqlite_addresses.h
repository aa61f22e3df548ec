#pragma once
// The same addresses as the local data files, in an SQLite database, for comparison: one table of
// addresses as the data files store them (the house number a whole number, a number written
// otherwise in front of the building name), in postcode order, with an index on the normalised
// postcode. Searched through prepared statements kept for the life of the connection, on a
// read-only connection.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localdata/paf_address.h"

namespace kestro::bench {

// Builds the database at path (under path.tmp, renamed when complete) from CSV files of local
// address data. False with problem set at a bad line or a database error.
bool BuildSqliteAddresses(const std::vector<std::string>& csvFiles, const std::string& path, std::string& problem);

class SqliteAddresses {
public:
    // mmapBytes: SQLite's memory-mapped reading (PRAGMA mmap_size); 0 reads through its page cache.
    SqliteAddresses(const std::string& path, std::int64_t mmapBytes);
    ~SqliteAddresses();
    SqliteAddresses(const SqliteAddresses&) = delete;
    SqliteAddresses& operator=(const SqliteAddresses&) = delete;

    // The addresses of one postcode in any spelling, in their written order.
    std::vector<localdata::PafAddress> FindPostcode(std::string_view postcode) const;
    // Calls visit with each address of one postcode, its texts pointing into SQLite's row (valid
    // for the call), as PafReader::VisitPostcode does; returns how many.
    template <typename Visit>
    std::size_t VisitPostcode(std::string_view postcode, Visit&& visit) const;
    // A postcode search with an optional ", house number or name", read as the data files' reader
    // reads it (the same premise filter over the postcode's rows).
    std::vector<localdata::PafAddress> Search(std::string_view text) const;
    // count postcodes of the table, each that of a random address.
    std::vector<std::string> RandomPostcodes(std::size_t count, unsigned seed) const;
    // Lets go of SQLite's own cache of pages, so that the next search reads from the file.
    void ReleaseCache() const;

private:
    // Binds the normalised postcode to the statement; false when the text is no postcode.
    bool BindPostcode(std::string_view postcode) const;
    static std::string_view Column(sqlite3_stmt* s, int i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string_view();
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* byPostcode_ = nullptr;
    mutable std::string key_;
};

template <typename Visit>
std::size_t SqliteAddresses::VisitPostcode(std::string_view postcode, Visit&& visit) const {
    if (!BindPostcode(postcode)) return 0;
    std::size_t n = 0;
    while (sqlite3_step(byPostcode_) == SQLITE_ROW) {
        localdata::PafAddressView a;
        a.organisation = Column(byPostcode_, 0);
        a.building = Column(byPostcode_, 1);
        a.number = static_cast<std::uint32_t>(sqlite3_column_int64(byPostcode_, 2));
        a.street = Column(byPostcode_, 3);
        a.locality = Column(byPostcode_, 4);
        a.town = Column(byPostcode_, 5);
        a.county = Column(byPostcode_, 6);
        a.postcode = Column(byPostcode_, 7);
        visit(static_cast<const localdata::PafAddressView&>(a));
        ++n;
    }
    sqlite3_reset(byPostcode_);
    return n;
}

}  // namespace kestro::bench
