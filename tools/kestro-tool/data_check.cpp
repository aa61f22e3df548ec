/*
 * Checks the local data folder in two ways. VerifyData gives DIR to a LocalAddressComponent built
 * with the mapped-file factory and the regular-file test, then prints its ready credits or its
 * problem. DataInfo opens each of the full and thoroughfare files with a PafReader of the matching
 * kind and prints the file size and header counts. A refusal gives status 1, and argument or
 * folder errors give 2 through ArgumentError.
 */
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "commands.h"
#include "mapped_data_file.h"
#include "terminal_text.h"
#include "common/numbers.h"
#include "localdata/local_component.h"
#include "localdata/paf_reader.h"

namespace kestro::tool {

namespace {

constexpr int kDataRefused = 1;

std::string FileIn(const std::string& folder, const char* name) {
    return (std::filesystem::u8path(folder) / name).u8string();
}

// The error code is swallowed, so an unreadable path or a folder counts as not there rather than
// failing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), ec);
}

}  // namespace

// Whether the program would search DIR's data files, by the very check it makes at start-up.
int VerifyData(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, "verify-data", OneArgumentProblem(args, "DIR"));
    const std::string folderProblem = FolderProblem("DIR", args[0]);
    if (!folderProblem.empty()) return ArgumentError(err, "verify-data", folderProblem);
    // The component gets the same file factory and existence test the program uses, so the path
    // must be set before DataReady is asked.
    localdata::LocalAddressComponent component(NewMappedFile, Exists);
    component.LMSetDataPath(args[0]);
    if (!component.DataReady()) {
        err << "refused: " << TerminalText(component.DataProblem()) << "\n";
        return kDataRefused;
    }
    out << "good: " << component.General_credits_display_text << "\n";
    return 0;
}

// Each data file of DIR: its size and what its header counts, or why it is refused.
int DataInfo(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, "data-info", OneArgumentProblem(args, "DIR"));
    const std::string folderProblem = FolderProblem("DIR", args[0]);
    if (!folderProblem.empty()) return ArgumentError(err, "data-info", folderProblem);
    int status = 0;
    for (const auto& [name, kind] : {std::pair{localdata::kFullDataFile, localdata::PafKind::Full},
                                     std::pair{localdata::kThoroughfareDataFile, localdata::PafKind::Thoroughfare}}) {
        const std::string path = FileIn(args[0], name);
        out << name << ": ";
        // A missing file is only reported and leaves the status at 0, so an empty folder still
        // exits 0.
        if (!Exists(path)) {
            out << "not there\n";
            continue;
        }
        // Each file gets its own reader and mapping.
        localdata::PafReader reader(NewMappedFile());
        if (!reader.Open(path, kind)) {
            out << "refused: " << TerminalText(reader.Error()) << "\n";
            // Once set, the status stays at 1 even if a later file opens.
            status = kDataRefused;
            continue;
        }
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(std::filesystem::u8path(path), ec);
        out << "format " << localdata::kFormatVersion << ", " << WithThousands(bytes) << " bytes, "
            << WithThousands(reader.EntryCount()) << " postcodes";
        // Only the full file's header counts addresses.
        if (kind == localdata::PafKind::Full) out << ", " << WithThousands(reader.AddressCount()) << " addresses";
        out << "\n";
    }
    return status;
}

}  // namespace kestro::tool
