#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "terminal_text.h"
#include "common/ansi_text.h"
#include "common/tags.h"
#include "lookup/reply_rows.h"
#include "platform/stdfs/std_file_system.h"

namespace kestro::tool {

// Lists the rows of a search reply saved in a file, as the lookup window would list them: the id, a
// TAB and the line of each row; a thoroughfare result as "thoroughfare", a TAB and its line.
int Rows(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return ArgumentError(err, "rows", OneArgumentProblem(args, "FILE"));
    StdFileSystem files;
    const std::optional<std::string> bytes = files.ReadAll(args[0]);
    if (!bytes) {
        err << "kestro-tool rows: cannot read " << args[0] << "\n";
        return 2;
    }
    const std::string reply = DecodeExternalText(*bytes);
    // A saved search reply always holds its address data, however few rows it lists.
    if (reply.find("<AddressData>") == std::string::npos) {
        err << "kestro-tool rows: " << args[0] << " is not a saved search reply (it has no <AddressData>)\n";
        return 2;
    }
    const ReplyRows rows = ReadReplyRows(GetBetweenTags("<AddressData>", reply, "</AddressData>"));
    // The reply is the server's text: filtered before it reaches the terminal.
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        out << TerminalText(rows.rows.id(i)) << '\t' << TerminalText(rows.rows.Line(i)) << '\n';
    }
    if (rows.thoroughfare) out << "thoroughfare\t" << TerminalText(rows.thoroughfare->Line) << '\n';
    out.flush();
    if (rows.tooManyRows) {
        err << "kestro-tool: " << rows.error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace kestro::tool
