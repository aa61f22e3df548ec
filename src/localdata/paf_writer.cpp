#include "localdata/paf_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "common/replacement_file.h"

namespace kestro::localdata {

namespace {

// The ids of the file's strings: the pool's texts that the file uses, each once, numbered in the
// order first met (id 0 is the empty string in both).
class FileStrings {
public:
    explicit FileStrings(const StringPool& pool) : pool_(pool), fileId_(pool.Count(), 0), poolIds_{0} {}
    std::uint32_t Id(std::uint32_t poolId) {
        std::uint32_t& id = fileId_[poolId];
        if (id == 0 && poolId != 0) {
            id = static_cast<std::uint32_t>(poolIds_.size());
            poolIds_.push_back(poolId);
            bytes_ += pool_.Text(poolId).size();
        }
        return id;
    }
    std::size_t Count() const { return poolIds_.size(); }
    std::uint64_t Bytes() const { return bytes_; }
    const std::vector<std::uint32_t>& PoolIds() const { return poolIds_; }

private:
    const StringPool& pool_;
    std::vector<std::uint32_t> fileId_;   // by pool id; 0: not used yet (or the empty string)
    std::vector<std::uint32_t> poolIds_;  // by file id
    std::uint64_t bytes_ = 0;
};

// Writes to the file and feeds the checksum with the same bytes. A failed write is remembered (and
// nothing more is written): the file is given up at the end.
class SectionWriter {
public:
    explicit SectionWriter(ReplacementFile& out) : out_(out) {}
    void Write(std::string_view bytes) {
        buffer_.append(bytes.data(), bytes.size());
        if (buffer_.size() >= (1u << 20)) Flush();
    }
    void Flush() {
        checksum_.Add(buffer_);
        ok_ = ok_ && out_.Write(buffer_);
        written_ += buffer_.size();
        buffer_.clear();
    }
    std::uint64_t Position() const { return kHeaderSize + written_ + buffer_.size(); }
    std::uint64_t Checksum() const { return checksum_.Value(); }
    bool Ok() const { return ok_; }

private:
    ReplacementFile& out_;
    bool ok_ = true;
    std::string buffer_;
    localdata::Checksum checksum_;
    std::uint64_t written_ = 0;
};

// One entry of the postcode index, with what its block is written from.
struct Entry {
    char key[kPostcodeKeySize];
    std::uint64_t offset = 0;  // of its block, from the start of the address blocks
    std::uint32_t firstRow = 0, count = 0;
    std::uint32_t street = 0, locality = 0;  // pool ids: their texts are written into the block
    std::uint32_t town = 0, county = 0;      // ids of the file's shared strings
};

// The bytes of a text in a block: its length, then the text.
std::size_t TextSize(std::string_view text) { return VarintSize(static_cast<std::uint32_t>(text.size())) + text.size(); }
void PutText(std::string& out, std::string_view text) {
    PutVarint(out, static_cast<std::uint32_t>(text.size()));
    out.append(text.data(), text.size());
}

using Row = PafAddressTable::Row;

bool SamePostcode(const Row& a, const Row& b) { return std::memcmp(a.key, b.key, sizeof a.key) == 0; }

bool SameThoroughfare(const Row& a, const Row& b) {
    return a.street == b.street && a.locality == b.locality && a.town == b.town && a.county == b.county;
}

}  // namespace

PafWriteResult WritePafFile(const std::string& path, PafKind kind, const std::vector<PafAddress>& addresses) {
    PafAddressTable table;
    table.Reserve(addresses.size());
    for (const PafAddress& a : addresses) table.Add(a);
    return WritePafFile(path, kind, table);
}

PafWriteResult WritePafFile(const std::string& path, PafKind kind, PafAddressTable& table) {
    PafWriteResult result;
    const bool full = kind == PafKind::Full;
    result.skipped = table.Skipped();
    table.SortByPostcode();
    const std::vector<Row>& rows = table.Rows();
    if (full && rows.size() > std::numeric_limits<std::uint32_t>::max()) {
        result.error = path + ": too many addresses for one file";
        return result;
    }

    // The index: one entry for each run of addresses with the same postcode and thoroughfare (a run
    // breaks where a postcode's addresses change street), one entry per postcode in a thoroughfare file.
    // Each entry's block holds its thoroughfare and then its address records with their texts, so that
    // a lookup reads the index and one stretch of bytes. Only towns and counties, few and met by every
    // lookup, are shared strings named by id.
    const StringPool& pool = table.Strings();
    FileStrings strings(pool);
    std::vector<Entry> entries;
    std::uint64_t blockBytes = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const Row& a = rows[n];
        const bool newPostcode = n == 0 || !SamePostcode(a, rows[n - 1]);
        if (newPostcode) ++result.postcodes;
        if (!full && !newPostcode) continue;
        if (newPostcode || !SameThoroughfare(a, rows[n - 1])) {
            Entry e;
            std::memcpy(e.key, a.key, sizeof e.key);
            e.offset = blockBytes;
            e.firstRow = static_cast<std::uint32_t>(n);
            e.street = a.street;
            e.locality = a.locality;
            e.town = strings.Id(a.town);
            e.county = strings.Id(a.county);
            blockBytes += TextSize(pool.Text(a.street)) + TextSize(pool.Text(a.locality)) + VarintSize(e.town) +
                          VarintSize(e.county);
            entries.push_back(e);
        }
        if (full) {
            ++entries.back().count;
            blockBytes += VarintSize(a.number) + TextSize(pool.Text(a.organisation)) + TextSize(pool.Text(a.building));
        }
    }
    if (blockBytes > std::numeric_limits<std::uint32_t>::max() ||
        strings.Count() >= std::numeric_limits<std::uint32_t>::max() ||
        strings.Bytes() > std::numeric_limits<std::uint32_t>::max()) {
        result.error = path + ": too many addresses for one file (more than 4 GB of them)";
        return result;
    }

    ReplacementFile out;
    if (!out.Open(path)) {
        result.error = out.Error();
        return result;
    }
    char header[kHeaderSize] = {};
    if (!out.Write({header, sizeof header})) {  // filled in at the end, when the checksum is known
        result.error = out.Error();
        return result;
    }
    SectionWriter w(out);
    std::uint64_t sections[kSectionCount][2] = {};

    // The shared strings first: a few pages that every lookup reads, so they stay in memory.
    sections[kStringOffsets][0] = w.Position();
    std::uint32_t offset = 0;
    for (std::uint32_t id : strings.PoolIds()) {
        char o[4];
        PutU32(o, offset);
        w.Write({o, 4});
        offset += static_cast<std::uint32_t>(pool.Text(id).size());
    }
    char end[4];
    PutU32(end, offset);
    w.Write({end, 4});
    sections[kStringOffsets][1] = w.Position() - sections[kStringOffsets][0];
    sections[kStringBytes][0] = w.Position();
    for (std::uint32_t id : strings.PoolIds()) w.Write(pool.Text(id));
    sections[kStringBytes][1] = w.Position() - sections[kStringBytes][0];

    sections[kPostcodeIndex][0] = w.Position();
    for (const Entry& e : entries) {
        char rec[kPostcodeEntrySize] = {};
        std::memcpy(rec, e.key, sizeof e.key);
        PutU32(rec + kAtBlockOffset, static_cast<std::uint32_t>(e.offset));
        PutU32(rec + kAtRecordCount, e.count);
        w.Write({rec, sizeof rec});
    }
    sections[kPostcodeIndex][1] = w.Position() - sections[kPostcodeIndex][0];

    sections[kAddressBlocks][0] = w.Position();
    std::string block;
    for (const Entry& e : entries) {
        block.clear();
        PutText(block, pool.Text(e.street));
        PutText(block, pool.Text(e.locality));
        PutVarint(block, e.town);
        PutVarint(block, e.county);
        for (std::size_t n = e.firstRow; n < e.firstRow + e.count; ++n) {
            const Row& a = rows[n];
            PutVarint(block, a.number);
            PutText(block, pool.Text(a.organisation));
            PutText(block, pool.Text(a.building));
        }
        w.Write(block);
    }
    if (full) result.addresses = rows.size();
    sections[kAddressBlocks][1] = w.Position() - sections[kAddressBlocks][0];
    w.Flush();

    std::memcpy(header, kMagic, sizeof kMagic);
    PutU32(header + kAtVersion, kFormatVersion);
    PutU32(header + kAtKind, static_cast<std::uint32_t>(kind));
    PutU64(header + kAtFileSize, w.Position());
    PutU64(header + kAtChecksum, w.Checksum());
    PutU32(header + kAtEntryCount, static_cast<std::uint32_t>(entries.size()));
    PutU32(header + kAtAddressCount, static_cast<std::uint32_t>(result.addresses));
    PutU32(header + kAtStringCount, static_cast<std::uint32_t>(strings.Count()));
    for (std::size_t s = 0; s < kSectionCount; ++s) {
        PutU64(header + kAtSections + 16 * s, sections[s][0]);
        PutU64(header + kAtSections + 16 * s + 8, sections[s][1]);
    }
    // A write that failed along the way removed the temporary file already; Error() says which.
    if (!w.Ok() || !out.WriteAt(0, {header, sizeof header}) || !out.Commit()) {
        result.error = out.Error();
        return result;
    }
    result.strings = strings.Count();
    result.ok = true;
    return result;
}

}  // namespace kestro::localdata
