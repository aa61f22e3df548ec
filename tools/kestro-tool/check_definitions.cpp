// kestro-tool check-definitions: whether the program would accept a set of downloaded definitions,
// or what is wrong with the user's own.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands.h"
#include "terminal_text.h"
#include "user_definitions_check.h"
#include "common/ansi_text.h"
#include "common/numbers.h"
#include "common/tags.h"
#include "interfacing/downloaded_definitions.h"
#include "interfacing/interface_defs.h"
#include "platform/stdfs/std_file_system.h"
#include "server/talk_to_server.h"

namespace kestro::tool {

namespace {

// The user's own file, read as the program reads it (no "&amp;" is decoded there). Its definitions
// are the user's and never refused; what would not work as written is a warning, status 1.
int CheckUserFile(const std::string& text, std::ostream& out) {
    const UserDefinitionsCheck check = CheckUserDefinitions(text);
    out << "user definitions (UserDefinitions.xml): " << check.definitions << " definition"
        << (check.definitions == 1 ? "" : "s") << "\n";
    // The lines quote the file's texts: filtered before they reach the terminal.
    for (const std::string& w : check.warnings) out << "warning: " << TerminalText(w) << "\n";
    return check.warnings.empty() ? 0 : 1;
}

}  // namespace

// Which kind of file it is goes by its content: a download holds <DefinitionsVersion> and <DefData>,
// the user's file only records. A download is read as the program reads a reply ("&amp;" as "&"), so
// a file the server would send and a Definitions.xml the program wrote are judged alike. Accepted:
// "accepted: version V, N definitions", status 0. Refused: one "refused: ..." line per reason, status 1.
int CheckDefinitions(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, "check-definitions", OneArgumentProblem(args, "FILE"));
    StdFileSystem files;
    const std::optional<std::string> bytes = files.ReadAll(args[0]);
    if (!bytes) {
        err << "kestro-tool check-definitions: cannot read " << args[0] << "\n";
        return 2;
    }
    const std::string decoded = DecodeExternalText(*bytes);
    if (IsUserDefinitionsText(decoded)) return CheckUserFile(decoded, out);

    const std::string text = UnescapeAmpersands(decoded);
    std::vector<std::string> refusals;
    const double version = DefinitionsVersionOf(text);
    // Named only when it has the form of one: an error page is no kind of definitions file.
    if (text.find("<DefinitionsVersion>") != std::string::npos || text.find("<DefData>") != std::string::npos)
        out << "downloaded definitions (a server reply or Definitions.xml)\n";
    if (version <= 0) refusals.push_back("it names no positive <DefinitionsVersion>, so it is no set of definitions");
    for (const std::string& problem : DownloadedDefinitionsProblems(text)) refusals.push_back(problem);
    // The reasons quote the server's texts: filtered before they reach the terminal.
    for (const std::string& reason : refusals) out << "refused: " << TerminalText(reason) << "\n";
    if (!refusals.empty()) return 1;

    int definitions = 0;
    const std::string data = GetBetweenTags("<DefData>", text, "</DefData>");
    for (const DefinitionRecord& r :
         ReadDefinitionRecords(data, static_cast<std::size_t>(kDefinitionSlots - kUserSlots))) {
        if (!r.def.empty()) ++definitions;
    }
    out << "accepted: version " << FormatVersion(version) << ", " << definitions << " definition"
        << (definitions == 1 ? "" : "s") << "\n";
    return 0;
}

}  // namespace kestro::tool
