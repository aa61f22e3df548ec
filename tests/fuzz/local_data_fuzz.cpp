// A local address-data file (PAF_FULL.dat or the thoroughfare file), damaged in any way, opened and
// searched. The checksum and the size in the header are set to the input's own, so that damage
// inside the file reaches the reader's checks of offsets and counts instead of stopping at the
// checksum; the reader must never read outside the file and never list more than its row limit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "localdata/paf_format.h"
#include "localdata/paf_reader.h"
#include "platform/fake/memory_mapped_file.h"

namespace {

namespace ld = kestro::localdata;

void Searches(const ld::PafReader& reader, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        FUZZ_CHECK(reader.Search(text).size() <= ld::kMaxRows);
        reader.FindThoroughfare(text);
        FUZZ_CHECK(reader.FindSector(text, 50).size() <= 50);
        FUZZ_CHECK(reader.FindOutward(text, 50).size() <= 50);
    }
}

}  // namespace

KESTRO_FUZZ_TARGET(local_data) {
    std::string bytes(kestro::fuzz::InputText(data, size));
    ld::PafKind kind = ld::PafKind::Full;
    if (bytes.size() >= ld::kHeaderSize) {
        char* h = bytes.data();
        ld::PutU64(h + ld::kAtFileSize, bytes.size());
        ld::Checksum sum;
        sum.Add(std::string_view(bytes).substr(ld::kHeaderSize));
        ld::PutU64(h + ld::kAtChecksum, sum.Value());
        if (ld::ReadU32(h + ld::kAtKind) == static_cast<std::uint32_t>(ld::PafKind::Thoroughfare))
            kind = ld::PafKind::Thoroughfare;
    }
    auto file = std::make_unique<kestro::MemoryMappedFile>();
    file->files["PAF.dat"] = bytes;
    ld::PafReader reader(std::move(file));
    if (!reader.Open("PAF.dat", kind)) {
        FUZZ_CHECK(!reader.Error().empty());
        FUZZ_CHECK(reader.Search("AB1 1JL").empty());
        return 0;
    }
    std::vector<std::string> texts = {"AB1 1JL", "AB1 1", "AB1", "ab11jl, 12", "ZZ99 4IU, Flat 2", "", "A", "AB1 1JL,"};
    const std::size_t entries = reader.EntryCount();
    for (std::size_t i = 0; i < entries && i < 16; ++i) {
        const std::string postcode = reader.EntryPostcode(i);
        reader.EntryAddressCount(i);
        std::vector<ld::PafAddress> rows;
        reader.AppendEntry(i, rows, 100);
        FUZZ_CHECK(rows.size() <= 100);
        texts.push_back(postcode);
        texts.push_back(postcode + ", 1");
        texts.push_back(postcode.substr(0, postcode.size() > 2 ? postcode.size() - 2 : 0));
    }
    Searches(reader, texts);
    return 0;
}
