#include "csv_export.h"

#include <chrono>

#include "common/replacement_file.h"
#include "localdata/csv_writer.h"

namespace kestro::lookup {

namespace {

// The postcodes in their primary-key order, each with its addresses by id: SQLite walks both in
// index order, with no sort of the whole table.
const char kAddressesInPostcodeOrder[] =
    "SELECT a.organisation, a.building, a.number, p.street, p.locality, p.town, p.county, p.postcode "
    "FROM postcodes p JOIN addresses a ON a.id BETWEEN p.first_address AND p.first_address + p.address_count - 1 "
    "ORDER BY p.postcode, a.id";

// What is written at once: large enough that the system's write calls cost nothing.
constexpr std::size_t kChunkBytes = 1 << 20;

}  // namespace

long long ExportCsv(Connection& db, const std::string& path, std::ostream* progress) {
    long long total = 0;
    {
        auto& count = db.Prepare("SELECT count(*) FROM addresses");
        if (count.Step()) total = count.Int(0);
        count.Reset();
    }
    ReplacementFile out;
    if (!out.Open(path)) throw DbError(out.Error());

    std::string chunk;
    chunk.reserve(kChunkBytes + 4096);
    AppendLocalAddressCsvHeader(chunk);
    LocalAddressRow row;
    long long written = 0;
    auto lastShown = std::chrono::steady_clock::now();
    auto show = [&] {
        if (progress == nullptr) return;
        const long long percent = total > 0 ? written * 100 / total : 100;
        *progress << "\rexported " << written << " of " << total << " addresses (" << percent << "%)" << std::flush;
    };
    auto& s = db.Prepare(kAddressesInPostcodeOrder);
    while (s.Step()) {
        row.organisation = s.Text(0);
        row.building = s.Text(1);
        row.number = s.IsNull(2) ? "" : std::to_string(s.Int(2));
        row.street = s.Text(3);
        row.locality = s.Text(4);
        row.town = s.Text(5);
        row.county = s.Text(6);
        row.postcode = s.Text(7);
        AppendLocalAddressCsvLine(row, chunk);
        ++written;
        if (chunk.size() >= kChunkBytes) {
            if (!out.Write(chunk)) break;
            chunk.clear();
            if (progress != nullptr && std::chrono::steady_clock::now() - lastShown >= std::chrono::milliseconds(500)) {
                lastShown = std::chrono::steady_clock::now();
                show();
            }
        }
    }
    s.Reset();
    // A write that failed removed the temporary file: Error() names it and why.
    if (!out.Write(chunk) || !out.Commit()) throw DbError(out.Error());
    if (progress != nullptr) {
        show();
        *progress << "\n";
    }
    return written;
}

}  // namespace kestro::lookup
