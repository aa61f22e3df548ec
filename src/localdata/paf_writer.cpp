#include "localdata/paf_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "localdata/postcode_text.h"

namespace kestro::localdata {

namespace {

// Each distinct string once, in the order first met; id 0 is the empty string.
class StringTable {
public:
    StringTable() { Intern(""); }
    // The views must outlive the table (they point into the caller's addresses).
    std::uint32_t Intern(std::string_view s) {
        const auto [it, added] = ids_.try_emplace(s, static_cast<std::uint32_t>(strings_.size()));
        if (added) {
            strings_.push_back(s);
            bytes_ += s.size();
        }
        return it->second;
    }
    std::size_t Count() const { return strings_.size(); }
    std::uint64_t Bytes() const { return bytes_; }
    const std::vector<std::string_view>& All() const { return strings_; }

private:
    std::unordered_map<std::string_view, std::uint32_t> ids_;
    std::vector<std::string_view> strings_;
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

struct Entry {
    std::string key;  // normalised postcode
    std::uint32_t first = 0, count = 0;
    std::uint32_t street = 0, locality = 0, town = 0, county = 0;
};

bool SameThoroughfare(const PafAddress& a, const PafAddress& b) {
    return a.street == b.street && a.locality == b.locality && a.town == b.town && a.county == b.county;
}

}  // namespace

PafWriteResult WritePafFile(const std::string& path, PafKind kind, const std::vector<PafAddress>& addresses) {
    PafWriteResult result;
    const bool full = kind == PafKind::Full;

    // The addresses in postcode order; those of one postcode in their given order.
    std::vector<std::string> keys(addresses.size());
    std::vector<std::size_t> order;
    order.reserve(addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        keys[i] = NormalisePostcode(addresses[i].postcode);
        if (keys[i].empty()) {
            ++result.skipped;
        } else {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    if (full && order.size() > std::numeric_limits<std::uint32_t>::max()) {
        result.error = path + ": too many addresses for one file";
        return result;
    }

    // The index: one entry for each run of addresses with the same postcode and thoroughfare (a run
    // breaks where a postcode's addresses change street), one entry per postcode in a thoroughfare file.
    StringTable strings;
    std::vector<Entry> entries;
    for (std::size_t n = 0; n < order.size(); ++n) {
        const PafAddress& a = addresses[order[n]];
        const std::string& key = keys[order[n]];
        const bool newPostcode = entries.empty() || entries.back().key != key;
        if (newPostcode) ++result.postcodes;
        if (!full && !newPostcode) continue;
        if (newPostcode || !SameThoroughfare(a, addresses[order[n - 1]])) {
            Entry e;
            e.key = key;
            e.first = full ? static_cast<std::uint32_t>(n) : 0;
            e.street = strings.Intern(a.street);
            e.locality = strings.Intern(a.locality);
            e.town = strings.Intern(a.town);
            e.county = strings.Intern(a.county);
            entries.push_back(std::move(e));
        }
        if (full) ++entries.back().count;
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
        std::memcpy(rec, e.key.data(), e.key.size());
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
        for (std::size_t n : order) {
            const PafAddress& a = addresses[n];
            char rec[kAddressRecordSize];
            PutU32(rec, strings.Intern(a.organisation));
            PutU32(rec + 4, strings.Intern(a.building));
            PutU32(rec + 8, a.number);
            w.Write({rec, sizeof rec});
        }
        result.addresses = order.size();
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
    for (std::string_view s : strings.All()) {
        char o[4];
        PutU32(o, offset);
        w.Write({o, 4});
        offset += static_cast<std::uint32_t>(s.size());
    }
    char end[4];
    PutU32(end, offset);
    w.Write({end, 4});
    sections[kStringOffsets][1] = w.Position() - sections[kStringOffsets][0];
    sections[kStringBytes][0] = w.Position();
    for (std::string_view s : strings.All()) w.Write(s);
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
