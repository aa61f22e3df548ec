#pragma once
// Reads a local address-data file (docs/local-data-format.md) through a mapped file: checks it
// whole at open, then answers postcode, sector and outward-code lookups straight from the mapped
// bytes (a binary search of the postcode index, then the entry's one block of addresses and their
// texts; nothing is copied beyond the rows asked for, apart from a sample of the index's keys and the
// few shared strings, held from the open). Every offset and count is checked against the file's size before it is used, so a damaged
// file gives fewer rows, never a read past its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localdata/paf_address.h"
#include "localdata/paf_format.h"
#include "localdata/postcode_text.h"
#include "platform/mapped_file.h"

namespace kestro::localdata {

// The most rows one search lists, as on the lookup server (the results list keeps 2,501 ids).
inline constexpr std::size_t kMaxRows = 2500;

class PafReader {
public:
    explicit PafReader(std::unique_ptr<MappedFile> file);

    // Maps the file and checks it: its magic, format version and kind, its size against the
    // header, each section within the file, and the checksum. False with Error() naming the file
    // and what is wrong; the reader then finds nothing.
    bool Open(const std::string& path, PafKind kind);
    const std::string& Error() const { return error_; }
    bool IsOpen() const { return open_; }

    std::size_t EntryCount() const { return entryCount_; }
    std::size_t AddressCount() const { return addressCount_; }

    // The addresses of one postcode in any spelling ("ab11jl", "AB1  1JL"), in their written order.
    std::vector<PafAddress> FindPostcode(std::string_view postcode) const;
    // Calls visit with each address of one postcode in any spelling, in their written order, without
    // copying their texts; returns how many there were.
    template <typename Visit>
    std::size_t VisitPostcode(std::string_view postcode, Visit&& visit) const;
    // The addresses of a sector ("AB1 1") or an outward code ("AB1"), in postcode order, at most limit.
    std::vector<PafAddress> FindSector(std::string_view sector, std::size_t limit = kMaxRows) const;
    std::vector<PafAddress> FindOutward(std::string_view outward, std::size_t limit = kMaxRows) const;
    // A search text as the lookup server reads it: a postcode with an optional ", house number or
    // name" (FilterPremise), a sector or an outward code. Any other text finds nothing.
    std::vector<PafAddress> Search(std::string_view text) const;
    // The thoroughfare (street, locality, town, county, postcode) of the postcode the search text
    // begins with; nothing when it names no postcode of the file.
    std::optional<PafAddress> FindThoroughfare(std::string_view text) const;

    // The entries of the postcode index, by their place in it, for a reader that keeps something of
    // its own beside each: the entries a postcode search covers ([first, end), in index order;
    // none for kind None, or before a file is open), an entry's postcode and number of address
    // records, and its addresses (appended to rows, at most limit rows in all).
    struct EntryRange {
        std::size_t first = 0, end = 0;
    };
    EntryRange Entries(const PostcodeSearch& search) const;
    std::string EntryPostcode(std::size_t i) const;
    std::size_t EntryAddressCount(std::size_t i) const;
    void AppendEntry(std::size_t i, std::vector<PafAddress>& rows, std::size_t limit) const;

private:
    std::string_view Section(std::size_t s) const { return sections_[s]; }
    std::string_view String(std::uint32_t id) const;
    // The index entries whose keys begin with prefix: [first, end).
    std::pair<std::size_t, std::size_t> PrefixRange(std::string_view prefix) const;
    std::pair<std::size_t, std::size_t> KeyRange(std::string_view key) const;
    // The index entries of the postcode (normalised): [first, end).
    std::pair<std::size_t, std::size_t> PostcodeRange(std::string_view postcode) const;
    // Calls visit with the addresses of entry i, at most limit of them; returns how many.
    template <typename Visit>
    std::size_t VisitEntry(std::size_t i, std::size_t limit, Visit&& visit) const;
    // The thoroughfare and postcode of entry i, read from its block into a, and a cursor on the block's
    // address records; records is how many the block holds, 0 when the entry or its block is damaged
    // (its block beyond the section, or too short for its records).
    BlockCursor OpenBlock(std::size_t i, PafAddressView& a, std::size_t& records) const;
    PafAddressView ThoroughfareOf(std::size_t i) const;
    bool Fail(const std::string& path, const std::string& what);

    // Every kSampleEvery-th key of the index, kept in memory at open: a binary search runs over them
    // first and then over one block of entries, so that a lookup reads a page or two of the index
    // rather than a page at each of its twenty-odd steps.
    static constexpr std::size_t kSampleEvery = 32;
    // The first entry whose key's first bytes (as many as prefix has, 8 at most) come after prefix
    // (after) or do not come before it (!after).
    std::size_t FirstKey(std::string_view prefix, bool after) const;

    std::unique_ptr<MappedFile> file_;
    std::vector<std::uint64_t> sampledKeys_;  // as big-endian numbers
    bool open_ = false;
    std::string error_;
    std::string_view sections_[kSectionCount];
    std::size_t entryCount_ = 0, addressCount_ = 0, stringCount_ = 0;
    // The shared strings (towns and counties), copied at open: a few kilobytes that every lookup reads,
    // so that no lookup waits for their pages.
    std::string stringBytes_;
    std::vector<std::uint32_t> stringOffsets_;
};

template <typename Visit>
std::size_t PafReader::VisitEntry(std::size_t i, std::size_t limit, Visit&& visit) const {
    PafAddressView a;
    std::size_t count = 0;
    BlockCursor block = OpenBlock(i, a, count);
    const std::size_t n = count < limit ? count : limit;
    for (std::size_t r = 0; r < n; ++r) {
        a.number = block.Number();
        a.organisation = block.Text();
        a.building = block.Text();
        if (!block.Ok()) return r;  // a damaged block lists the rows before the damage
        visit(static_cast<const PafAddressView&>(a));
    }
    return n;
}

template <typename Visit>
std::size_t PafReader::VisitPostcode(std::string_view postcode, Visit&& visit) const {
    if (!open_) return 0;
    const auto [first, end] = PostcodeRange(postcode);
    std::size_t n = 0;
    for (std::size_t i = first; i < end; ++i) n += VisitEntry(i, SIZE_MAX, visit);
    return n;
}

}  // namespace kestro::localdata
