#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "mapped_data_file.h"
#include "terminal_text.h"
#include "localdata/paf_reader.h"
#include "lookup/postcode_slips.h"

namespace kestro::tool {

namespace {

constexpr int kNothingFound = 1;
constexpr int kFileRefused = 3;

// The text a search goes with: a UK postcode typed with a plain slip put right, as the lookup window
// puts it right (and said so on err).
std::string SearchText(const std::string& typed, std::ostream& err) {
    PostcodeSearchText corrected = CorrectPostcodeSlips(typed);
    if (corrected.postcode.empty()) return typed;
    err << "kestro-tool local-find: searching for " << corrected.postcode << "\n";
    return std::move(corrected.text);
}

// The rows of one search, numbered from 0 as find numbers them by id. False when none were listed.
bool ListRows(const localdata::PafReader& reader, const std::string& text, std::ostream& out) {
    const std::vector<localdata::PafAddress> rows = reader.Search(text);
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << i << '\t' << TerminalText(localdata::DisplayLine(rows[i])) << '\n';
    return !rows.empty();
}

}  // namespace

// The rows a search of DIR's local data lists, or with "-" those of one search a line of standard
// input, each after a "search<TAB>TEXT" line. Exit status 0 when every search listed rows, 1 when one
// found none, 3 when the data file is refused.
int LocalFind(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        return ArgumentError(err, "local-find",
                             args.size() < 2 ? std::string("DIR and TEXT are needed")
                                             : "one TEXT only, not " + std::to_string(args.size() - 1) +
                                                   " (put one with blanks in quotes)");
    }
    const std::string folderProblem = FolderProblem("DIR", args[0]);
    if (!folderProblem.empty()) return ArgumentError(err, "local-find", folderProblem);
    const std::string path = (std::filesystem::u8path(args[0]) / "PAF_FULL.dat").u8string();
    localdata::PafReader reader(NewMappedFile());
    if (!reader.Open(path, localdata::PafKind::Full)) {
        err << "kestro-tool local-find: " << reader.Error() << "\n";
        return kFileRefused;
    }
    if (args[1] != "-") {
        const std::string text = SearchText(args[1], err);
        if (ListRows(reader, text, out)) return 0;
        out.flush();
        err << "kestro-tool local-find: no addresses found for '" << TerminalText(text) << "'\n";
        return kNothingFound;
    }
    int status = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << "search\t" << TerminalText(line) << '\n';
        out.flush();
        const std::string text = SearchText(line, err);
        if (!ListRows(reader, text, out)) {
            out.flush();
            err << "kestro-tool local-find: no addresses found for '" << TerminalText(text) << "'\n";
            status = kNothingFound;
        }
    }
    return status;
}

}  // namespace kestro::tool
