#include "commands.h"

#include <iostream>
#include <ostream>

#include "platform/stdfs/std_file_system.h"

namespace kestro::tool {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"scramble", Scramble, "TEXT", "the scrambled form of a password, as License.xml and requests hold it"},
        {"unscramble", Unscramble, "TEXT", "the password a scrambled text stands for"},
        {"rows", Rows, "FILE", "the rows of a saved search reply (see find --save-reply)"},
        {"keys", Keys, "SEQUENCE", "the key records a key sequence makes; warns of unknown key names"},
        {"match", Match,
         "[--install-path DIR] --title T [--child-title C] [--child-text X] [--first-window-text F] [--apps A]",
         "which interface definition the program would choose for a window"},
        {"check-definitions", CheckDefinitions, "FILE",
         "whether the program would accept a downloaded set of definitions, and why not; for a user's"
         " UserDefinitions.xml, what in it would not work as written",
         "0 accepted (downloaded) or nothing found (user's), 1 refused or warned of, 2 usage"},
        {"play", Play,
         "--definition DEF [--button 1|2] [--company ..] [--line1 ..] [--line2 ..] [--line3 ..] [--town ..]"
         " [--county ..] [--postcode ..] [--country ..] [--window-left X --window-top Y]"
         " [--focus-probe --focus-left X --focus-top Y] [--delay-ms N] [--dry-run]",
#ifdef _WIN32
         "what a definition sends for an address (--dry-run), or plays it into the focused window"},
#else
         "what a definition sends for an address (--dry-run; playing it needs the Windows build)"},
#endif
        {"postcode", Postcode, "TEXT",
         "what a search for TEXT asks a UK account's server for: a postcode typed with a plain slip put right,"
         " anything else as typed"},
        {"find", Find,
         "[--server BASE] [--install-path DIR] [--coid N --password P|-] [--save-reply FILE] [--ca-file FILE] TEXT",
         "one search against a lookup server, with the account of DIR\\License.xml or the one given"
         " (--password - reads the password from standard input, keeping it out of the process list);"
         " ZZ99 lists the test rows without asking the server. An https server's certificate is verified"
#ifdef _WIN32
         " against the system's authorities",
#else
         " against the system's authorities, or those of the PEM file --ca-file names",
#endif
         "0 addresses listed, 1 no addresses found, 2 usage, 3 no reply from the server, 4 the server refused the"
         " search"},
        {"build-data", BuildData, "CSV... --out DIR",
         "builds DIR\\PAF_FULL.dat and DIR\\PAF_THOURGHFARE.dat, the local address data, from CSV files"
         " (docs/local-data-csv.md)",
         "0 built, 1 a bad CSV line or a file that can't be read or written (no data file written), 2 usage"},
        {"local-find", LocalFind, "DIR TEXT|-",
         "the rows a search of the local data in DIR lists (row number TAB line); - reads one search a line"
         " from standard input",
         "0 addresses listed, 1 no addresses found, 2 usage, 3 DIR\\PAF_FULL.dat refused"},
        {"verify-data", VerifyData, "DIR",
         "whether the program would search the local data in DIR: the check it makes at start-up",
         "0 good, 1 a data file refused or none there, 2 usage"},
        {"data-info", DataInfo, "DIR", "the size and counts of each local data file in DIR, or why it is refused",
         "0 every file there opened, 1 one refused, 2 usage"},
        {"set-editor-password", SetEditorPassword, "PASSWORD|-",
#ifdef _WIN32
         "sets the password the definitions editor asks for, for every user of this computer (as administrator);"
         " - reads it from standard input",
         "0 set, 1 could not be hashed or written (not an administrator), 2 usage"},
#else
         "prints the value that sets the password the definitions editor asks for, to store in the registry"
         " of the Windows computer; - reads it from standard input",
         "0 printed, 1 could not be hashed, 2 usage"},
#endif
#ifdef _WIN32
        {"send", Send, "[--delay-ms N] SEQUENCE", "types a key sequence into the focused window"},
        {"window-info", WindowInfo, "[--delay-ms N]", "the window information of the foreground window"},
        {"command", SendCommand, "[--dde] [--wait SECONDS] TEXT",
         "sends a command to the running lookup program (its mail slot, or DDE); --wait prints the address it hands back"},
#endif
    };
    return commands;
}

std::string UsageOf(const std::string& name) {
    for (const Command& c : Commands()) {
        if (name != c.name) continue;
        std::string text = "usage: kestro-tool " + name + " " + c.usage + "\n";
        if (c.statuses) text += std::string("exit status: ") + c.statuses + "\n";
        return text;
    }
    return "usage: kestro-tool " + name + "\n";
}

std::string UsageOfAll() {
    std::string text = "usage: kestro-tool COMMAND [ARGS]\n       kestro-tool help [COMMAND]\n\ncommands:\n";
    for (const Command& c : Commands()) {
        text += "  kestro-tool ";
        text += c.name;
        text += " ";
        text += c.usage;
        text += "\n      ";
        text += c.what;
        text += "\n";
        if (c.statuses) {
            text += "      exit status: ";
            text += c.statuses;
            text += "\n";
        }
    }
    return text;
}

int ArgumentError(std::ostream& err, const std::string& name, const std::string& problem) {
    err << "kestro-tool " << name << ": " << problem << "\n" << UsageOf(name);
    return 2;
}

std::string OneArgumentProblem(const Args& args, const std::string& what) {
    if (args.empty()) return what + " is missing";
    return "one " + what + " only, not " + std::to_string(args.size()) + " (put one with blanks in quotes)";
}

void PrintKeyWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
    for (const std::string& w : warnings) err << "kestro-tool: warning: " << w << "\n";
}

std::string FolderProblem(const std::string& option, const std::string& path) {
    if (StdFileSystem().IsFolder(path)) return "";
    return option + " needs an existing folder, not '" + path + "'";
}

std::string FileToWriteProblem(const std::string& option, const std::string& path) {
    StdFileSystem files;
    if (files.IsFolder(path)) return option + " needs a file, not the folder '" + path + "'";
    // The folder part: what comes before the last "/" or backslash (the program writes its paths with
    // backslashes); a bare name is in the current folder.
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return "";
    const std::string folder = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
    if (files.IsFolder(folder)) return "";
    return option + " needs a file in an existing folder, not '" + path + "'";
}

std::string UnexpectedArgumentProblem(const std::string& arg) {
    if (arg.size() > 1 && arg[0] == '-') {
        // "--password=P": the value is not repeated.
        const auto eq = arg.find('=');
        if (eq != std::string::npos) {
            return "unknown option '" + arg.substr(0, eq) + "=...'; an option takes its value as the next argument";
        }
        return "unknown option '" + arg + "'";
    }
    return "unexpected '" + arg + "'";
}

std::string PasswordFromStandardInput() {
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();  // a line a Windows editor wrote
    return password;
}

}  // namespace kestro::tool
