/*
 * Answers UK postcode, sector and outward-code searches from a memory-mapped address-data file
 * instead of the database. The constructor walks the database's postcodes and the file's postcode
 * index together, both in byte order. It gives each index entry its postcode id and first address
 * id, and throws DbError on the first mismatch. Search and Thoroughfare then read entries from the
 * file and attach those ids, so the resulting Address values carry the ids the database would
 * give.
 */
#include "address_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/stdfs/posix_mapped_file.h"

namespace kestro::lookup {

namespace {

// Only the three UK kinds are mapped. Any other kind keeps the default, which Search never passes
// here because Answers rejects those kinds first.
localdata::PostcodeSearch PostcodeSearchOf(const SearchText& search) {
    localdata::PostcodeSearch s;
    s.code = search.code;
    switch (search.kind) {
    case SearchKind::UkPostcode:
        s.kind = localdata::PostcodeSearchKind::Postcode;
        break;
    case SearchKind::UkSector:
        s.kind = localdata::PostcodeSearchKind::Sector;
        break;
    case SearchKind::UkOutward:
        s.kind = localdata::PostcodeSearchKind::Outward;
        break;
    default:
        break;
    }
    return s;
}

}  // namespace

AddressFile::AddressFile(const std::string& folder, Connection& db)
    : reader_(std::make_unique<PosixMappedFile>()) {
    // u8path reads the folder name as UTF-8 whatever the platform's native path encoding.
    const std::string path = (std::filesystem::u8path(folder) / "PAF_FULL.dat").u8string();
    if (!reader_.Open(path, localdata::PafKind::Full)) throw DbError(reader_.Error());
    const auto mismatch = [&](const std::string& what) {
        return DbError("The address-data file " + path + " does not hold the addresses of the database (" + what +
                       "); make it again from this database with --export-csv and kestro-tool build-data");
    };
    // Both list the postcodes in the order of their bytes: the file's index is sorted so, and the
    // database's postcodes are its primary key. A postcode may have several entries in the file
    // (one per street), one after the other.
    units_.resize(reader_.EntryCount());
    auto& s = db.Prepare("SELECT postcode, id, first_address, address_count FROM postcodes ORDER BY postcode");
    std::size_t entry = 0;
    while (s.Step()) {
        const std::string postcode = s.Text(0);
        const std::int64_t postcodeId = s.Int(1);
        // `next` starts at the postcode's first address id and grows by each entry's count. With
        // first address 500 and entries of 3 and 4 addresses, the entries start at 500 and 503,
        // and next ends at 507.
        std::int64_t next = s.Int(2);
        const std::int64_t count = s.Int(3);
        const std::size_t firstEntry = entry;
        for (; entry < units_.size() && reader_.EntryPostcode(entry) == postcode; ++entry) {
            units_[entry] = {postcodeId, next};
            next += static_cast<std::int64_t>(reader_.EntryAddressCount(entry));
        }
        // No file entry matched this postcode: either the file holds a different postcode at this
        // place or it has run out.
        if (entry == firstEntry) {
            s.Reset();
            throw mismatch(entry < units_.size() ? "it has " + reader_.EntryPostcode(entry) + " where the database has " + postcode
                                                 : "it lacks " + postcode);
        }
        // next less the first address id is the total over the postcode's entries; in the example,
        // 507 - 500 = 7 must equal address_count.
        if (next - s.Int(2) != count) {
            s.Reset();
            throw mismatch("its number of addresses for " + postcode + " differs");
        }
    }
    s.Reset();
    // Any entry left after the last database postcode is one the database lacks.
    if (entry != units_.size()) throw mismatch("it has " + reader_.EntryPostcode(entry) + ", which the database lacks");
}

std::vector<Address> AddressFile::Search(const SearchText& search) const {
    std::vector<Address> rows;
    if (!Answers(search.kind)) return rows;
    const auto entries = reader_.Entries(PostcodeSearchOf(search));
    // Postcode order, and within a postcode the order of the ids: as the database lists them. The
    // database limits the rows of sectors and outward codes, not those of one postcode.
    const std::size_t limit = search.kind == SearchKind::UkPostcode ? SIZE_MAX : static_cast<std::size_t>(kMaxRows);
    std::size_t listed = 0;
    // This loop only counts, to size the reservation. It can pass the limit by up to one entry's
    // addresses, hence the min below.
    for (std::size_t i = entries.first; i < entries.end && listed < limit; ++i) listed += reader_.EntryAddressCount(i);
    rows.reserve(std::min(listed, limit));
    std::vector<localdata::PafAddress> parts;
    parts.reserve(64);
    for (std::size_t i = entries.first; i < entries.end && rows.size() < limit; ++i) {
        parts.clear();
        // Passes the room left under the limit, so the last entry read is given only as many
        // addresses as still fit.
        reader_.AppendEntry(i, parts, limit - rows.size());
        const Unit& unit = units_[i];
        for (std::size_t k = 0; k < parts.size(); ++k)
            rows.push_back(UkAddress(std::move(parts[k]), unit.firstAddress + static_cast<std::int64_t>(k), unit.postcodeId));
    }
    // Only a full postcode is narrowed by premise, as the database Search does.
    if (search.kind == SearchKind::UkPostcode) return FilterPremise(std::move(rows), search.premise);
    return rows;
}

std::optional<Address> AddressFile::Thoroughfare(const std::string& postcode) const {
    localdata::PostcodeSearch s;
    s.kind = localdata::PostcodeSearchKind::Postcode;
    s.code = postcode;
    const auto entries = reader_.Entries(s);
    // An empty range means the file lacks the postcode. All entries of one postcode share its
    // postcode id, so the first entry's id serves.
    if (entries.first == entries.end) return std::nullopt;
    auto place = reader_.FindThoroughfare(postcode);
    if (!place) return std::nullopt;
    return ThoroughfareAddress(std::move(*place), units_[entries.first].postcodeId);
}

}  // namespace kestro::lookup
