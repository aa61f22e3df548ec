// kestro-tool match: which interface definition the program would choose for a window.
#include <map>
#include <ostream>

#include "commands.h"
#include "no_registry.h"
#include "read_only_files.h"
#include "terminal_text.h"
#include "common/services.h"
#include "common/text_case.h"
#include "interfacing/interface_defs.h"
#include "platform/stdfs/std_clock.h"
#include "platform/stdfs/std_file_system.h"
#include "platform/stdfs/std_system_info.h"

namespace kestro::tool {

namespace {

// Every option of match takes a value; there are no flags, so the parsing loop below always
// consumes option and value in pairs.
const char* const kOptions[] = {"--install-path",      "--title", "--child-title", "--child-text",
                                "--first-window-text", "--apps"};

}  // namespace

int Match(const Args& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> values;
    // An argument that is not one of kOptions, or an option with no value after it, ends the
    // command with an argument error; an option given twice keeps its last value, so "--title A
    // --title B" matches title B.
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool known = false;
        for (const char* o : kOptions) known = known || args[i] == o;
        if (!known) return ArgumentError(err, "match", UnexpectedArgumentProblem(args[i]));
        if (i + 1 >= args.size()) return ArgumentError(err, "match", args[i] + " needs a value");
        values[args[i]] = args[i + 1];
        ++i;
    }
    // Only --title is required; the options left out are read below through values[...], which
    // yields an empty text for each.
    if (!values.count("--title")) return ArgumentError(err, "match", "--title is needed");
    if (values.count("--install-path")) {
        const std::string problem = FolderProblem("--install-path", values["--install-path"]);
        if (!problem.empty()) return ArgumentError(err, "match", problem);
    }

    ProgramState state;
    // Without --install-path the definitions are looked for in the current folder.
    state.InstallPath = values.count("--install-path") ? values["--install-path"] : ".";
    ReadOnlyFiles files;
    NoRegistry registry;  // the matching reads no settings
    StdClock clock;
    StdSystemInfo system;
    Services services{state, files, registry, clock, system};
    InterfaceDefClass defs(services);
    // A refused or absent Definitions.xml is only a warning on err: the matching still goes on
    // with the user definitions.
    defs.Init();
    if (!defs.DefinitionsRefusedProblem.empty()) {
        err << "kestro-tool match: the Definitions.xml in " << state.InstallPath
            << " is refused; only user definitions (" << TerminalText(defs.DefinitionsRefusedProblem) << ")\n";
    } else if (!defs.DefinitionsLoaded) {
        err << "kestro-tool match: no Definitions.xml in " << state.InstallPath
            << "; only user definitions\n";
    }

    // The activation trims nothing here (the caller gives the texts) but upper-cases them all.
    defs.FirstWindowText = UpperCaseText(values["--first-window-text"]);
    // False when no definition fits the window; the output then says "Anything" and still names
    // the current definition.
    const bool matched = defs.ProcessWindowInformation(
        UpperCaseText(values["--title"]), UpperCaseText(values["--child-title"]),
        UpperCaseText(values["--child-text"]), UpperCaseText(values["--apps"]));
    if (matched) {
        out << "slot " << defs.CurrentSlot << "\n"
            << "ID " << defs.GetID(defs.CurrentSlot) << "\n"
            << "Desc " << defs.GetDecription(defs.CurrentSlot) << "\n"
            << "WindowDef " << defs.GetWindowDef(defs.CurrentSlot) << "\n"
            << "Def " << defs.CurrentDefinition << "\n";
    } else {
        out << "Anything\n"
            << "Def " << defs.CurrentDefinition << "\n";
    }
    // Once the arguments are accepted the status is 0, whether a definition matched or not.
    return 0;
}

}  // namespace kestro::tool
