#pragma once
// Reads a local address-data file (docs/local-data-format.md) through a mapped file: checks it
// whole at open, then answers postcode, sector and outward-code lookups straight from the mapped
// bytes (a binary search of the postcode index; nothing is loaded or copied beyond the rows asked
// for). Every offset and count is checked against the file's size before it is used, so a damaged
// file gives fewer rows, never a read past its end.
#include <cstddef>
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
    std::string String(std::uint32_t id) const;
    // The index entries whose keys begin with prefix: [first, end).
    std::pair<std::size_t, std::size_t> PrefixRange(std::string_view prefix) const;
    std::pair<std::size_t, std::size_t> KeyRange(std::string_view key) const;
    PafAddress ThoroughfareOf(std::size_t i) const;
    bool Fail(const std::string& path, const std::string& what);

    std::unique_ptr<MappedFile> file_;
    bool open_ = false;
    std::string error_;
    std::string_view sections_[kSectionCount];
    std::size_t entryCount_ = 0, addressCount_ = 0, stringCount_ = 0;
};

}  // namespace kestro::localdata
