#pragma once
// The addresses of a data file before it is written, held compactly: each distinct text once, in one
// block of bytes, and each address as a small record of text ids, its house number and its
// normalised postcode. Tens of millions of addresses fit in about 40 bytes each (plus their distinct
// texts), where as PafAddress values of strings they took about 280.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localdata/paf_address.h"

namespace kestro::localdata {

// Each distinct text once, with an id counted from 0 in the order first added; id 0 is the empty
// text. The texts lie back to back in one block of bytes, found through an open-addressing table
// of ids.
class StringPool {
public:
    StringPool();
    std::uint32_t Intern(std::string_view text);
    std::string_view Text(std::uint32_t id) const {
        return {bytes_.data() + offsets_[id], static_cast<std::size_t>(offsets_[id + 1] - offsets_[id])};
    }
    std::size_t Count() const { return offsets_.size() - 1; }
    // The memory the pool holds (bytes, offsets and table), for the build's report.
    std::size_t MemoryBytes() const;

private:
    void Grow();

    std::string bytes_;
    std::vector<std::uint64_t> offsets_;  // Count() + 1 of them: text i is [offsets_[i], offsets_[i + 1])
    struct Slot {
        std::uint32_t idPlusOne = 0;  // 0: empty
        std::uint32_t hash = 0;
    };
    std::vector<Slot> slots_;  // a power of two, at most half full
};

class PafAddressTable {
public:
    struct Row {
        char key[8];  // the normalised postcode, NUL-padded ("AB1 1JL\0")
        std::uint32_t organisation, building, number, street, locality, town, county;
    };

    // Adds an address after the others; false (and counted as skipped) when its postcode is no UK
    // postcode in any spelling.
    bool Add(const PafAddress& a);
    bool Add(std::string_view postcode, std::string_view organisation, std::string_view building,
             std::uint32_t number, std::string_view street, std::string_view locality, std::string_view town,
             std::string_view county);
    void Reserve(std::size_t rows) { rows_.reserve(rows); }

    // Puts the rows in postcode order, those of one postcode keeping the order they were added in.
    // Quick when they already are (as an export of the lookup server is).
    void SortByPostcode();
    bool Sorted() const { return sorted_; }

    const std::vector<Row>& Rows() const { return rows_; }
    const StringPool& Strings() const { return strings_; }
    std::size_t Skipped() const { return skipped_; }
    std::size_t MemoryBytes() const { return rows_.capacity() * sizeof(Row) + strings_.MemoryBytes(); }

private:
    std::uint32_t Id(std::string_view text, std::uint32_t& lastId);

    StringPool strings_;
    std::vector<Row> rows_;
    std::size_t skipped_ = 0;
    bool sorted_ = true;
    // The ids of the last row's thoroughfare: neighbouring rows mostly share it, and a comparison
    // with the text saves a look-up in the pool.
    std::uint32_t lastStreet_ = 0, lastLocality_ = 0, lastTown_ = 0, lastCounty_ = 0;
};

}  // namespace kestro::localdata
