#include "localdata/paf_reader.h"

#include <cstring>

#include "localdata/postcode_text.h"

namespace kestro::localdata {

namespace {

const char* const kSectionNames[kSectionCount] = {"string offsets", "string bytes", "postcode index",
                                                  "address records"};

std::string KindName(std::uint32_t kind) {
    if (kind == static_cast<std::uint32_t>(PafKind::Full)) return "full addresses";
    if (kind == static_cast<std::uint32_t>(PafKind::Thoroughfare)) return "thoroughfares";
    return "an unknown kind of data (" + std::to_string(kind) + ")";
}

}  // namespace

PafReader::PafReader(std::unique_ptr<MappedFile> file) : file_(std::move(file)) {}

bool PafReader::Fail(const std::string& path, const std::string& what) {
    error_ = "The address-data file " + path + " " + what + ".";
    for (auto& s : sections_) s = {};
    entryCount_ = addressCount_ = stringCount_ = 0;
    return false;
}

bool PafReader::Open(const std::string& path, PafKind kind) {
    open_ = false;
    error_.clear();
    if (!file_->Open(path)) return Fail(path, "can't be read (" + file_->Error() + ")");
    const std::string_view bytes = file_->Bytes();
    const std::uint64_t size = bytes.size();
    const char* h = bytes.data();

    if (size >= sizeof kMagic && std::memcmp(h, kMagic, sizeof kMagic) != 0)
        return Fail(path, "is not an address-data file (its first bytes are wrong)");
    if (size < kHeaderSize)
        return Fail(path, "is truncated: " + std::to_string(size) + " bytes, shorter than its header");
    const std::uint32_t version = ReadU32(h + kAtVersion);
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

    const std::uint64_t entries = ReadU32(h + kAtEntryCount);
    const std::uint64_t addresses = ReadU32(h + kAtAddressCount);
    const std::uint64_t strings = ReadU32(h + kAtStringCount);
    const std::uint64_t expected[kSectionCount] = {(strings + 1) * 4, 0, entries * kPostcodeEntrySize,
                                                   addresses * kAddressRecordSize};
    for (std::size_t s = 0; s < kSectionCount; ++s) {
        const std::uint64_t offset = ReadU64(h + kAtSections + 16 * s);
        const std::uint64_t length = ReadU64(h + kAtSections + 16 * s + 8);
        if (offset < kHeaderSize || offset > size || length > size - offset)
            return Fail(path, std::string("is damaged: its ") + kSectionNames[s] + " lie outside the file");
        if (s != kStringBytes && length != expected[s])
            return Fail(path, std::string("is damaged: the size of its ") + kSectionNames[s] +
                                  " does not match their count");
        sections_[s] = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }

    Checksum sum;
    sum.Add(bytes.substr(kHeaderSize));
    if (sum.Value() != ReadU64(h + kAtChecksum)) return Fail(path, "is damaged: its checksum does not match");

    entryCount_ = static_cast<std::size_t>(entries);
    addressCount_ = static_cast<std::size_t>(addresses);
    stringCount_ = static_cast<std::size_t>(strings);
    open_ = true;
    return true;
}

std::string PafReader::String(std::uint32_t id) const {
    if (id >= stringCount_) return {};
    const char* offsets = Section(kStringOffsets).data() + 4 * static_cast<std::size_t>(id);
    const std::uint32_t from = ReadU32(offsets);
    const std::uint32_t to = ReadU32(offsets + 4);
    const std::string_view text = Section(kStringBytes);
    if (from > to || to > text.size()) return {};
    return std::string(text.substr(from, to - from));
}

std::pair<std::size_t, std::size_t> PafReader::PrefixRange(std::string_view prefix) const {
    // Keys are sorted, so the keys that begin with prefix lie together; compare only prefix's bytes.
    const std::size_t n = prefix.size() < kPostcodeKeySize ? prefix.size() : kPostcodeKeySize;
    const char* index = Section(kPostcodeIndex).data();
    auto compare = [&](std::size_t i) { return std::memcmp(index + i * kPostcodeEntrySize, prefix.data(), n); };
    std::size_t lo = 0, hi = entryCount_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (compare(mid) < 0) lo = mid + 1; else hi = mid;
    }
    const std::size_t first = lo;
    hi = entryCount_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (compare(mid) <= 0) lo = mid + 1; else hi = mid;
    }
    return {first, lo};
}

std::pair<std::size_t, std::size_t> PafReader::KeyRange(std::string_view key) const {
    if (key.empty() || key.size() > kPostcodeKeySize) return {0, 0};
    char padded[kPostcodeKeySize] = {};
    std::memcpy(padded, key.data(), key.size());
    return PrefixRange({padded, kPostcodeKeySize});
}

std::string PafReader::EntryPostcode(std::size_t i) const {
    if (i >= entryCount_) return {};
    const char* e = Section(kPostcodeIndex).data() + i * kPostcodeEntrySize;
    const void* nul = std::memchr(e, '\0', kPostcodeKeySize);
    return std::string(e, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - e) : kPostcodeKeySize);
}

std::size_t PafReader::EntryAddressCount(std::size_t i) const {
    if (i >= entryCount_) return 0;
    return ReadU32(Section(kPostcodeIndex).data() + i * kPostcodeEntrySize + 12);
}

PafAddress PafReader::ThoroughfareOf(std::size_t i) const {
    const char* e = Section(kPostcodeIndex).data() + i * kPostcodeEntrySize;
    PafAddress a;
    a.postcode = EntryPostcode(i);
    a.street = String(ReadU32(e + 16));
    a.locality = String(ReadU32(e + 20));
    a.town = String(ReadU32(e + 24));
    a.county = String(ReadU32(e + 28));
    return a;
}

void PafReader::AppendEntry(std::size_t i, std::vector<PafAddress>& rows, std::size_t limit) const {
    if (i >= entryCount_) return;
    const char* e = Section(kPostcodeIndex).data() + i * kPostcodeEntrySize;
    const std::size_t first = ReadU32(e + 8);
    const std::size_t count = ReadU32(e + 12);
    if (first > addressCount_ || count > addressCount_ - first) return;  // a damaged entry lists nothing
    const PafAddress place = ThoroughfareOf(i);
    const char* records = Section(kAddressRecords).data();
    for (std::size_t r = first; r < first + count && rows.size() < limit; ++r) {
        const char* rec = records + r * kAddressRecordSize;
        PafAddress a = place;
        a.organisation = String(ReadU32(rec));
        a.building = String(ReadU32(rec + 4));
        a.number = ReadU32(rec + 8);
        rows.push_back(std::move(a));
    }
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
    PostcodeSearch s;
    s.kind = PostcodeSearchKind::Postcode;
    s.code = NormalisePostcode(postcode);
    if (s.code.empty()) return rows;
    const EntryRange entries = Entries(s);
    for (std::size_t i = entries.first; i < entries.end; ++i) AppendEntry(i, rows, SIZE_MAX);
    return rows;
}

std::vector<PafAddress> PafReader::FindSector(std::string_view sector, std::size_t limit) const {
    const PostcodeSearch s = ReadPostcodeSearch(sector);
    std::vector<PafAddress> rows;
    if (s.kind != PostcodeSearchKind::Sector) return rows;
    const EntryRange entries = Entries(s);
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
    if (s.kind != PostcodeSearchKind::Postcode) return std::nullopt;
    const EntryRange entries = Entries(s);
    if (entries.first == entries.end) return std::nullopt;
    return ThoroughfareOf(entries.first);
}

}  // namespace kestro::localdata
