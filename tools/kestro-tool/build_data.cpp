#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "stderr_terminal.h"
#include "localdata/csv_reader.h"
#include "localdata/paf_address_from_row.h"
#include "localdata/paf_writer.h"

namespace kestro::tool {

namespace {

constexpr int kBuildFailed = 1;
constexpr long long kProgressEvery = 100000;

std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::u8path(utf8); }

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(PathOf(path), ec);
    return ec ? 0 : size;
}

// The line ends of the files: at least their addresses (more only by line breaks inside quotes), so
// that the table's rows are allocated once at about their number. Grown by doubling instead, their
// spare half alone would be half a gigabyte for the largest exports.
std::size_t LinesOf(const std::vector<std::string>& paths) {
    std::size_t lines = 0;
    std::vector<char> buffer(1 << 20);
    for (const std::string& path : paths) {
        std::ifstream in(PathOf(path), std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            lines += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + in.gcount(), '\n'));
        }
    }
    return lines;
}

// Reads every address of one CSV file into the table. False with the message printed at a bad line
// or a file that can't be read.
bool ReadCsv(const std::string& path, localdata::PafAddressTable& table, bool progress, std::ostream& err) {
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) {
        err << "kestro-tool build-data: cannot open " << path << "\n";
        return false;
    }
    LocalAddressCsvReader reader(in);
    LocalAddressRow row;
    while (reader.Next(row)) {
        localdata::AddToTable(table, row);  // the reader has checked the postcode: the table takes it
        if (progress && table.Rows().size() % kProgressEvery == 0)
            err << "\rrows read: " << table.Rows().size() << std::flush;
    }
    if (progress) err << "\rrows read: " << table.Rows().size() << "\n";
    if (!reader.Problem().empty()) {
        // "line N: what" becomes "FILE:N: what", the form editors jump to.
        std::string what = reader.Problem();
        const auto colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        err << path << ":" << reader.ProblemLine() << ": " << what << "\n";
        return false;
    }
    if (in.bad()) {
        err << "kestro-tool build-data: cannot read " << path << " to its end\n";
        return false;
    }
    return true;
}

}  // namespace

// Builds the two local data files of DIR from CSV files (docs/local-data-csv.md). Every address is
// held in memory until the files are written, since the files keep them in postcode order: a bad
// line anywhere stops the build before anything is written. They are held compactly (each distinct
// text once, each address a small record of text ids), and both files are written from that table.
int BuildData(const Args& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> csvFiles;
    std::string dir;
    bool haveOut = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--out") {
            if (i + 1 >= args.size()) return ArgumentError(err, "build-data", "--out needs a value");
            dir = args[++i];
            haveOut = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return ArgumentError(err, "build-data", UnexpectedArgumentProblem(a));
        } else {
            csvFiles.push_back(a);
        }
    }
    if (csvFiles.empty()) return ArgumentError(err, "build-data", "a CSV file is needed");
    if (!haveOut) return ArgumentError(err, "build-data", "--out DIR is missing");
    const std::string folderProblem = FolderProblem("--out", dir);
    if (!folderProblem.empty()) return ArgumentError(err, "build-data", folderProblem);

    const auto started = std::chrono::steady_clock::now();
    const bool progress = StderrIsTerminal();
    localdata::PafAddressTable table;
    table.Reserve(LinesOf(csvFiles) + 1);
    for (const std::string& csv : csvFiles) {
        if (!ReadCsv(csv, table, progress, err)) {
            err << "kestro-tool build-data: no data files written\n";
            return kBuildFailed;
        }
    }

    const std::string full = (PathOf(dir) / "PAF_FULL.dat").u8string();
    const std::string thoroughfare = (PathOf(dir) / "PAF_THOURGHFARE.dat").u8string();
    const localdata::PafWriteResult written = localdata::WritePafFile(full, localdata::PafKind::Full, table);
    if (!written.ok) {
        err << "kestro-tool build-data: " << written.error << "\n";
        return kBuildFailed;
    }
    const localdata::PafWriteResult second =
        localdata::WritePafFile(thoroughfare, localdata::PafKind::Thoroughfare, table);
    if (!second.ok) {
        // The two files are one build: a full file beside an older (or no) thoroughfare file would
        // answer postcodes the other does not know.
        std::error_code ec;
        std::filesystem::remove(PathOf(full), ec);
        err << "kestro-tool build-data: " << second.error << "\n";
        return kBuildFailed;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "postcodes: " << written.postcodes << "\n"
        << "addresses: " << written.addresses << "\n"
        << full << ": " << SizeOf(full) << " bytes\n"
        << thoroughfare << ": " << SizeOf(thoroughfare) << " bytes\n"
        << "seconds: " << std::fixed << std::setprecision(1) << seconds << "\n";
    return 0;
}

}  // namespace kestro::tool
