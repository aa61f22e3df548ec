/*
 * Opens and queries an address-data file. Open checks the header, then each section's bounds and
 * size, then the checksum. Only after that does it fill the counts, sampled keys and copied shared
 * strings; Fail clears them, so a failed open finds nothing. Lookups turn a postcode, sector or
 * outward code into a range of index entries through FirstKey's two-stage binary search. OpenBlock
 * and VisitEntry then read each entry's block and stop at the first damaged byte.
 */
#include "localdata/paf_reader.h"

#include <cstring>

#include "localdata/postcode_text.h"

namespace kestro::localdata {

namespace {

// The 8 bytes of a key as one big-endian number, so that keys compare as numbers in their bytes' order.
std::uint64_t KeyBits(const char* key) {
    std::uint64_t v = 0;
    // Byte 0 ends up in the top 8 bits, so "AB" followed by six NULs gives 0x4142000000000000, and
    // NUL padding sorts before any letter.
    for (std::size_t i = 0; i < kPostcodeKeySize; ++i) v = v << 8 | static_cast<unsigned char>(key[i]);
    return v;
}

const char* const kSectionNames[kSectionCount] = {"string offsets", "string bytes", "postcode index",
                                                  "address blocks"};

std::string KindName(std::uint32_t kind) {
    if (kind == static_cast<std::uint32_t>(PafKind::Full)) return "full addresses";
    if (kind == static_cast<std::uint32_t>(PafKind::Thoroughfare)) return "thoroughfares";
    return "an unknown kind of data (" + std::to_string(kind) + ")";
}

}  // namespace

PafReader::PafReader(std::unique_ptr<MappedFile> file) : file_(std::move(file)) {}

// Clears everything Open may have filled, so a failed reopen answers nothing from an earlier file;
// Open has already cleared open_.
bool PafReader::Fail(const std::string& path, const std::string& what) {
    error_ = "The address-data file " + path + " " + what + ".";
    for (auto& s : sections_) s = {};
    entryCount_ = addressCount_ = stringCount_ = 0;
    sampledKeys_.clear();
    stringBytes_.clear();
    stringOffsets_.clear();
    return false;
}

bool PafReader::Open(const std::string& path, PafKind kind) {
    open_ = false;
    error_.clear();
    if (!file_->Open(path)) return Fail(path, "can't be read (" + file_->Error() + ")");
    const std::string_view bytes = file_->Bytes();
    const std::uint64_t size = bytes.size();
    const char* h = bytes.data();

    // A file shorter than the magic falls through to the truncation message. A longer one with the
    // wrong first bytes is named as another kind of file, even if it is also short of a header.
    if (size >= sizeof kMagic && std::memcmp(h, kMagic, sizeof kMagic) != 0)
        return Fail(path, "is not an address-data file (its first bytes are wrong)");
    if (size < kHeaderSize)
        return Fail(path, "is truncated: " + std::to_string(size) + " bytes, shorter than its header");
    const std::uint32_t version = ReadU32(h + kAtVersion);
    // Older versions get a hint to rebuild; a newer one gets only the mismatch.
    if (version < kFormatVersion)
        return Fail(path, "has format version " + std::to_string(version) +
                              ", which this program no longer reads; rebuild it with kestro-tool build-data");
    if (version != kFormatVersion)
        return Fail(path, "has format version " + std::to_string(version) + "; this program reads version " +
                              std::to_string(kFormatVersion));
    const std::uint32_t fileKind = ReadU32(h + kAtKind);
    if (fileKind != static_cast<std::uint32_t>(kind))
        return Fail(path, "holds " + KindName(fileKind) + ", not " + KindName(static_cast<std::uint32_t>(kind)));
    const std::uint64_t declared = ReadU64(h + kAtFileSize);
    if (size < declared)
        return Fail(path, "is truncated: " + std::to_string(size) + " bytes of " + std::to_string(declared));
    if (size > declared)
        return Fail(path, "is damaged: " + std::to_string(size) + " bytes where its header says " +
                              std::to_string(declared));

    // The 32-bit counts are widened so that (strings + 1) * 4 and entries * 16 cannot overflow.
    const std::uint64_t entries = ReadU32(h + kAtEntryCount);
    const std::uint64_t addresses = ReadU32(h + kAtAddressCount);
    const std::uint64_t strings = ReadU32(h + kAtStringCount);
    // The sizes of the string offsets and the index follow from their counts; the blocks hold at least
    // a thoroughfare for each entry and the fewest bytes of an address record for each address.
    const std::uint64_t expected[kSectionCount] = {(strings + 1) * 4, 0, entries * kPostcodeEntrySize,
                                                   entries * kMinThoroughfareSize + addresses * kMinRecordSize};
    // For example, 10 entries and 100 addresses need an index of exactly 160 bytes and blocks of
    // at least 40 + 300 = 340 bytes. The string bytes are bounded only by the file.
    for (std::size_t s = 0; s < kSectionCount; ++s) {
        const std::uint64_t offset = ReadU64(h + kAtSections + 16 * s);
        const std::uint64_t length = ReadU64(h + kAtSections + 16 * s + 8);
        // offset <= size is tested before size - offset is taken, so the subtraction cannot wrap.
        if (offset < kHeaderSize || offset > size || length > size - offset)
            return Fail(path, std::string("is damaged: its ") + kSectionNames[s] + " lie outside the file");
        const bool fits = s == kStringBytes || (s == kAddressBlocks ? length >= expected[s] : length == expected[s]);
        if (!fits)
            return Fail(path, std::string("is damaged: the size of its ") + kSectionNames[s] +
                                  " does not match their count");
        sections_[s] = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }

    Checksum sum;
    sum.Add(bytes.substr(kHeaderSize));
    if (sum.Value() != ReadU64(h + kAtChecksum)) return Fail(path, "is damaged: its checksum does not match");

    // The counts are stored only after every check has passed, so a failed open leaves them zero.
    entryCount_ = static_cast<std::size_t>(entries);
    addressCount_ = static_cast<std::size_t>(addresses);
    stringCount_ = static_cast<std::size_t>(strings);
    sampledKeys_.clear();
    // Sample j is the key of entry 32 * j: 100 entries give the keys of entries 0, 32, 64 and 96.
    for (std::size_t i = 0; i < entryCount_; i += kSampleEvery)
        sampledKeys_.push_back(KeyBits(Section(kPostcodeIndex).data() + i * kPostcodeEntrySize));
    sampledKeys_.shrink_to_fit();
    stringBytes_.assign(Section(kStringBytes));
    stringOffsets_.resize(stringCount_ + 1);
    // These offsets are covered only by the checksum, not checked for order or range, which is why
    // String checks each pair.
    for (std::size_t i = 0; i <= stringCount_; ++i) stringOffsets_[i] = ReadU32(Section(kStringOffsets).data() + 4 * i);
    // Read whole for the checksum, the file is read from now on only a few pages at a lookup.
    file_->ExpectScatteredReads();
    open_ = true;
    return true;
}

std::string_view PafReader::String(std::uint32_t id) const {
    if (id >= stringCount_) return {};
    const std::uint32_t from = stringOffsets_[id];
    const std::uint32_t to = stringOffsets_[id + 1];
    if (from > to || to > stringBytes_.size()) return {};
    return std::string_view(stringBytes_).substr(from, to - from);
}

std::size_t PafReader::FirstKey(std::string_view prefix, bool after) const {
    // Keys compare as big-endian numbers (the order of their bytes, unsigned), prefix's bytes alone.
    const std::size_t n = prefix.size() < kPostcodeKeySize ? prefix.size() : kPostcodeKeySize;
    // Only the first 8 bytes of prefix count; the padding beyond n is masked off below.
    char padded[kPostcodeKeySize] = {};
    std::memcpy(padded, prefix.data(), n);
    // The mask keeps the top n bytes: n = 3 gives 0xFFFFFF0000000000. n = 0 is taken apart because
    // shifting a 64-bit value by 64 is undefined, and with a zero mask every key matches.
    const std::uint64_t mask = n == 0 ? 0 : ~std::uint64_t{0} << (8 * (kPostcodeKeySize - n));
    const std::uint64_t wanted = KeyBits(padded) & mask;
    // With after false this finds the first key not below prefix; with after true, the first key
    // above it.
    const auto past = [&](std::uint64_t key) { return after ? (key & mask) > wanted : (key & mask) >= wanted; };
    // The first sampled key past prefix: the answer lies after the sample before it, up to it.
    const std::size_t samples = sampledKeys_.size();
    std::size_t lo = 0, hi = samples;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (past(sampledKeys_[mid])) hi = mid; else lo = mid + 1;
    }
    // The answer lies after sample lo - 1 and at or before sample lo, which is itself past. For lo
    // = 2 the search covers entries 33 to 64. lo = 0 gives 0 at once, since entry 0 is already
    // past. With no past sample, the search runs from after the last sample up to entryCount_.
    hi = lo == samples ? entryCount_ : lo * kSampleEvery;
    lo = lo == 0 ? 0 : (lo - 1) * kSampleEvery + 1;
    const char* index = Section(kPostcodeIndex).data();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (past(KeyBits(index + mid * kPostcodeEntrySize))) hi = mid; else lo = mid + 1;
    }
    return lo;
}

std::pair<std::size_t, std::size_t> PafReader::PrefixRange(std::string_view prefix) const {
    // Keys are sorted, so the keys that begin with prefix lie together; compare only prefix's bytes.
    return {FirstKey(prefix, false), FirstKey(prefix, true)};
}

std::pair<std::size_t, std::size_t> PafReader::KeyRange(std::string_view key) const {
    if (key.empty() || key.size() > kPostcodeKeySize) return {0, 0};
    char padded[kPostcodeKeySize] = {};
    // Padding to all 8 bytes turns the prefix comparison into a whole-key match, so "AB1 1J" does
    // not match "AB1 1JL".
    std::memcpy(padded, key.data(), key.size());
    return PrefixRange({padded, kPostcodeKeySize});
}

std::string PafReader::EntryPostcode(std::size_t i) const {
    if (i >= entryCount_) return {};
    const char* e = Section(kPostcodeIndex).data() + i * kPostcodeEntrySize;
    // A key that fills all 8 bytes has no NUL and is read whole.
    const void* nul = std::memchr(e, '\0', kPostcodeKeySize);
    return std::string(e, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - e) : kPostcodeKeySize);
}

std::size_t PafReader::EntryAddressCount(std::size_t i) const {
    if (i >= entryCount_) return 0;
    return ReadU32(Section(kPostcodeIndex).data() + i * kPostcodeEntrySize + kAtRecordCount);
}

std::pair<std::size_t, std::size_t> PafReader::PostcodeRange(std::string_view postcode) const {
    return KeyRange(NormalisePostcode(postcode));
}

BlockCursor PafReader::OpenBlock(std::size_t i, PafAddressView& a, std::size_t& records) const {
    records = 0;
    const char* e = Section(kPostcodeIndex).data() + i * kPostcodeEntrySize;
    const void* nul = std::memchr(e, '\0', kPostcodeKeySize);
    a.postcode = std::string_view(e, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - e) : kPostcodeKeySize);
    // The block runs up to the next entry's, the last one up to the end of the section.
    const std::string_view blocks = Section(kAddressBlocks);
    const std::size_t from = ReadU32(e + kAtBlockOffset);
    // A block ends where the next entry's begins. The end is clamped to the section, and a start
    // past it yields a failed cursor.
    std::size_t to = i + 1 < entryCount_ ? ReadU32(e + kPostcodeEntrySize + kAtBlockOffset) : blocks.size();
    if (to > blocks.size()) to = blocks.size();
    if (from > to) return BlockCursor(nullptr, nullptr);
    BlockCursor block(blocks.data() + from, blocks.data() + to);
    // A block begins with the street and locality texts, then the town and county ids into the
    // shared strings.
    a.street = block.Text();
    a.locality = block.Text();
    a.town = String(block.Number());
    a.county = String(block.Number());
    // A failed cursor stays failed, so one check after the four reads suffices. The fields are
    // cleared because its zero ids would still name a shared string.
    if (!block.Ok()) {
        a.street = a.locality = a.town = a.county = {};
        return block;
    }
    const std::size_t count = ReadU32(e + kAtRecordCount);
    // Each record takes some bytes: a count the block cannot hold is damage, and lists nothing.
    if (count <= (to - from) / kMinRecordSize) records = count;
    return block;
}

PafAddressView PafReader::ThoroughfareOf(std::size_t i) const {
    PafAddressView a;
    std::size_t records = 0;
    OpenBlock(i, a, records);
    return a;
}

void PafReader::AppendEntry(std::size_t i, std::vector<PafAddress>& rows, std::size_t limit) const {
    if (rows.size() >= limit) return;
    // The room left, limit - rows.size(), caps this entry's rows.
    VisitEntry(i, limit - rows.size(), [&rows](const PafAddressView& a) { rows.push_back(ToAddress(a)); });
}

PafReader::EntryRange PafReader::Entries(const PostcodeSearch& s) const {
    if (!open_) return {};
    std::pair<std::size_t, std::size_t> range{0, 0};
    switch (s.kind) {
    case PostcodeSearchKind::Postcode:
        range = KeyRange(s.code);
        break;
    case PostcodeSearchKind::Sector:
        range = PrefixRange(s.code);
        break;
    case PostcodeSearchKind::Outward:
        // "AB1" is followed by its blank in every key of the area, which keeps "AB12 ..." out.
        range = PrefixRange(s.code + " ");
        break;
    case PostcodeSearchKind::None:
        break;
    }
    return {range.first, range.second};
}

std::vector<PafAddress> PafReader::FindPostcode(std::string_view postcode) const {
    std::vector<PafAddress> rows;
    if (!open_) return rows;
    const auto [first, end] = PostcodeRange(postcode);
    // SIZE_MAX lists one postcode's addresses without a limit.
    for (std::size_t i = first; i < end; ++i) AppendEntry(i, rows, SIZE_MAX);
    return rows;
}

std::vector<PafAddress> PafReader::FindSector(std::string_view sector, std::size_t limit) const {
    const PostcodeSearch s = ReadPostcodeSearch(sector);
    std::vector<PafAddress> rows;
    if (s.kind != PostcodeSearchKind::Sector) return rows;
    const EntryRange entries = Entries(s);
    // The loop stops once limit rows are in, and AppendEntry cuts the last entry to fit.
    for (std::size_t i = entries.first; i < entries.end && rows.size() < limit; ++i) AppendEntry(i, rows, limit);
    return rows;
}

std::vector<PafAddress> PafReader::FindOutward(std::string_view outward, std::size_t limit) const {
    const PostcodeSearch s = ReadPostcodeSearch(outward);
    std::vector<PafAddress> rows;
    if (s.kind != PostcodeSearchKind::Outward) return rows;
    const EntryRange entries = Entries(s);
    for (std::size_t i = entries.first; i < entries.end && rows.size() < limit; ++i) AppendEntry(i, rows, limit);
    return rows;
}

std::vector<PafAddress> PafReader::Search(std::string_view text) const {
    const PostcodeSearch s = ReadPostcodeSearch(text);
    switch (s.kind) {
    case PostcodeSearchKind::Postcode:
        // Only a postcode search is narrowed by its premise; sectors and outward codes use the
        // default limit kMaxRows.
        return FilterPremise(FindPostcode(s.code), s.premise);
    case PostcodeSearchKind::Sector:
        return FindSector(s.code);
    case PostcodeSearchKind::Outward:
        return FindOutward(s.code);
    case PostcodeSearchKind::None:
        break;
    }
    return {};
}

std::optional<PafAddress> PafReader::FindThoroughfare(std::string_view text) const {
    const PostcodeSearch s = ReadPostcodeSearch(text);
    // Only a full postcode counts, and just the first entry's thoroughfare is read, none of its
    // addresses.
    if (!open_ || s.kind != PostcodeSearchKind::Postcode) return std::nullopt;
    const auto [first, end] = KeyRange(s.code);
    if (first == end) return std::nullopt;
    return ToAddress(ThoroughfareOf(first));
}

}  // namespace kestro::localdata
