#pragma once
// The UK addresses of a local address-data file (PAF_FULL.dat) made from the server's own database
// (--export-csv, then kestro-tool build-data), for the searches by postcode, sector and outward code
// and the thoroughfare of a postcode: those are read from the mapped file instead of the database,
// and list the same rows. The file holds no ids, so the ids of each postcode's unit and first address
// are read from the database once, at open, which also checks that the file holds the database's
// postcodes with their numbers of addresses.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "address_search.h"
#include "localdata/paf_reader.h"
#include "search_text.h"
#include "sqlite_db.h"

namespace kestro::lookup {

class AddressFile {
public:
    // Opens folder/PAF_FULL.dat and matches it with the postcodes of db. Throws DbError naming the
    // file and what is wrong with it.
    AddressFile(const std::string& folder, Connection& db);
    AddressFile(const AddressFile&) = delete;
    AddressFile& operator=(const AddressFile&) = delete;

    // Whether searches of this kind are answered here.
    static bool Answers(SearchKind kind) {
        return kind == SearchKind::UkPostcode || kind == SearchKind::UkSector || kind == SearchKind::UkOutward;
    }
    // The addresses such a search lists, as Search over the database lists them.
    std::vector<Address> Search(const SearchText& search) const;
    // As Thoroughfare over the database.
    std::optional<Address> Thoroughfare(const std::string& postcode) const;

    std::size_t AddressCount() const { return reader_.AddressCount(); }

private:
    // What the database knows of an entry of the file's postcode index.
    struct Unit {
        std::int64_t postcodeId = 0;
        std::int64_t firstAddress = 0;  // the id of the entry's first address
    };

    localdata::PafReader reader_;
    std::vector<Unit> units_;  // by place in the postcode index
};

}  // namespace kestro::lookup
