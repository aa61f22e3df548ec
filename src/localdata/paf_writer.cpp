#include "localdata/paf_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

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

// Writes to the stream and feeds the checksum with the same bytes.
class SectionWriter {
public:
    explicit SectionWriter(std::ofstream& out) : out_(out) {}
    void Write(std::string_view bytes) {
        buffer_.append(bytes.data(), bytes.size());
        if (buffer_.size() >= (1u << 20)) Flush();
    }
    void Flush() {
        checksum_.Add(buffer_);
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        written_ += buffer_.size();
        buffer_.clear();
    }
    std::uint64_t Position() const { return kHeaderSize + written_ + buffer_.size(); }
    std::uint64_t Checksum() const { return checksum_.Value(); }

private:
    std::ofstream& out_;
    std::string buffer_;
    localdata::Checksum checksum_;
    std::uint64_t written_ = 0;
};

// One entry of the postcode index, as the file holds it.
struct Entry {
    char key[kPostcodeKeySize];
    std::uint32_t first = 0, count = 0;
    std::uint32_t street = 0, locality = 0, town = 0, county = 0;
};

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
    FileStrings strings(table.Strings());
    std::vector<Entry> entries;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const Row& a = rows[n];
        const bool newPostcode = n == 0 || !SamePostcode(a, rows[n - 1]);
        if (newPostcode) ++result.postcodes;
        if (!full && !newPostcode) continue;
        if (newPostcode || !SameThoroughfare(a, rows[n - 1])) {
            Entry e;
            std::memcpy(e.key, a.key, sizeof e.key);
            e.first = full ? static_cast<std::uint32_t>(n) : 0;
            e.street = strings.Id(a.street);
            e.locality = strings.Id(a.locality);
            e.town = strings.Id(a.town);
            e.county = strings.Id(a.county);
            entries.push_back(e);
        }
        if (full) {
            ++entries.back().count;
            // The texts a postcode's addresses bring come next to its thoroughfare's: a lookup then
            // finds them on the same pages of the file.
            strings.Id(a.organisation);
            strings.Id(a.building);
        }
    }

const std::string temp = path + ".tmp";
    const auto fsTemp = std::filesystem::u8path(temp);
    std::ofstream out(fsTemp, std::ios::binary | std::ios::trunc);
    if (!out) {
        result.error = "cannot write " + temp;
        return result;
    }
    char header[kHeaderSize] = {};
    out.write(header, sizeof header);  // filled in at the end, when the checksum is known
    SectionWriter w(out);
    std::uint64_t sections[kSectionCount][2] = {};

    sections[kPostcodeIndex][0] = w.Position();
    for (const Entry& e : entries) {
        char rec[kPostcodeEntrySize] = {};
        std::memcpy(rec, e.key, sizeof e.key);
        PutU32(rec + 8, e.first);
        PutU32(rec + 12, e.count);
        PutU32(rec + 16, e.street);
        PutU32(rec + 20, e.locality);
        PutU32(rec + 24, e.town);
        PutU32(rec + 28, e.county);
        w.Write({rec, sizeof rec});
    }
    sections[kPostcodeIndex][1] = w.Position() - sections[kPostcodeIndex][0];

    sections[kAddressRecords][0] = w.Position();
    if (full) {
        for (const Row& a : rows) {
            char rec[kAddressRecordSize];
            PutU32(rec, strings.Id(a.organisation));
            PutU32(rec + 4, strings.Id(a.building));
            PutU32(rec + 8, a.number);
            w.Write({rec, sizeof rec});
        }
        result.addresses = rows.size();
    }
    sections[kAddressRecords][1] = w.Position() - sections[kAddressRecords][0];

    if (strings.Count() >= std::numeric_limits<std::uint32_t>::max() ||
        strings.Bytes() > std::numeric_limits<std::uint32_t>::max()) {
        out.close();
        std::error_code ignored;
        std::filesystem::remove(fsTemp, ignored);
        result.error = path + ": too much text for one file (more than 4 GB of distinct strings)";
        return result;
    }
    sections[kStringOffsets][0] = w.Position();
    std::uint32_t offset = 0;
    for (std::uint32_t id : strings.PoolIds()) {
        char o[4];
        PutU32(o, offset);
        w.Write({o, 4});
        offset += static_cast<std::uint32_t>(table.Strings().Text(id).size());
    }
    char end[4];
    PutU32(end, offset);
    w.Write({end, 4});
    sections[kStringOffsets][1] = w.Position() - sections[kStringOffsets][0];
    sections[kStringBytes][0] = w.Position();
    for (std::uint32_t id : strings.PoolIds()) w.Write(table.Strings().Text(id));
    sections[kStringBytes][1] = w.Position() - sections[kStringBytes][0];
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
    out.seekp(0);
    out.write(header, sizeof header);
    out.close();
    std::error_code ec;
    if (!out) {
        std::filesystem::remove(fsTemp, ec);
        result.error = "cannot write " + temp + " (is the disk full?)";
        return result;
    }
    // A rename within one folder replaces the old file as one step (POSIX rename; in the Windows build
    // the standard library's rename is MoveFileExW, which replaces an existing file).
    std::filesystem::rename(fsTemp, std::filesystem::u8path(path), ec);
    if (ec) {
        std::filesystem::remove(fsTemp, ec);
        result.error = "cannot replace " + path + ": " + ec.message();
        return result;
    }
    result.strings = strings.Count();
    result.ok = true;
    return result;
}

}  // namespace kestro::localdata
