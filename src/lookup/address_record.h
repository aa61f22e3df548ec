#pragma once
// The address records of the lookup: a row of the results list, the table of the listed rows' record
// ids, and the chosen address that the delivery routes read.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// One row of a search reply.
struct AddressListEntry {
    std::string id;    // the server's record id, passed back unchanged when the full record is fetched
    std::string Line;  // the display line built by the server
};

// The record id of every listed row, by the row's position in the results list (first row 0).
// It has 2501 slots, indexes 0 to 2500; a reply with more rows than that is an error of the search.
// The ids are kept side by side in one text, so filling the table for a long reply costs no
// allocation per row.
class RecordIdTable {
public:
    static constexpr std::size_t kSlots = 2501;

    // Stores the id of a row; false (and nothing stored) when the index lies beyond the last slot.
    bool Set(std::size_t index, std::string_view id) {
        if (index != slots_.size() || index >= kSlots) return SetOutOfOrder(index, id);
        slots_.push_back(Slot{chars_.size(), id.size()});  // the usual case: rows are stored in order
        chars_.append(id);
        return true;
    }
    // The id of a row; empty for a slot nothing was stored in or an index beyond the table.
    std::string_view At(std::size_t index) const;
    // Empties every slot (a new search starts the table afresh).
    void Clear();
    // Makes room for the ids of the given number of rows of the given total length.
    void Reserve(std::size_t rows, std::size_t chars);

private:
    struct Slot {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    bool SetOutOfOrder(std::size_t index, std::string_view id);  // or refuses an index beyond the table
    std::string chars_;
    std::vector<Slot> slots_;  // grows on demand up to kSlots
};

// Element names of the extra fields of a full record, in the order in which they are passed on.
inline constexpr std::array<const char*, 19> kAddressRecordExtraNames = {
    "deliverypointsuffix", "PZ_latitude_WGS84", "PZ_longitude_WGS84", "PZ_mailsort",
    "nohouseholds",        "smallorg",          "PZ_country",         "PZ_county",
    "PZ_district",         "PZ_introductiondate", "PZ_NHS_code",      "PZ_NHS_region",
    "PZ_gridrefeast",      "PZ_gridrefnorth",   "PZ_osreference",     "PZ_ward",
    "PZ_gridstatus",       "PZ_wardstatus",     "PZ_GeoDistanceToHomePostcode",
};

// The chosen address. The main window's address boxes mirror it: what the user edits there is
// written back here before a delivery route reads it. Every field stays text exactly as received.
struct AddressRecord {
    std::string organisation;
    std::string line1;
    std::string line2;
    std::string line3;
    std::string town;      // US records: attribute city
    std::string county;    // US records: attribute state
    std::string postcode;  // US records: attribute zip4
    std::string country;
    std::string id;        // id of the list row the record came from
    // Extra fields, in the order of kAddressRecordExtraNames; empty unless they were asked for.
    std::array<std::string, kAddressRecordExtraNames.size()> extras;
};

}  // namespace kestro
