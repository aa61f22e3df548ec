// kestro-tool: the diagnostics a support person wants without the lookup window.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

#ifdef _WIN32
#include "platform/win32/wide.h"
#endif

namespace {

using kestro::tool::Commands;
using kestro::tool::UsageOfAll;

// Compares the name exactly, case included, with each entry of Commands() in turn; the first entry
// with that name wins, and nullptr means no such command.
const kestro::tool::Command* FindCommand(const std::string& name) {
    for (const auto& c : Commands()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// kestro-tool help [COMMAND], --help, -h: the usage on standard output.
int Help(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cout << UsageOfAll();
        return 0;
    }
    // Both a name that is not a command ("help frobnicate") and more than one name ("help find
    // keys") fall through to the error below, which prints the whole usage and exits 2.
    if (args.size() == 1 && FindCommand(args[0])) {
        std::cout << kestro::tool::UsageOf(args[0]);
        return 0;
    }
    std::cerr << "kestro-tool help: "
              << (args.size() == 1 ? "there is no command '" + args[0] + "'" : std::string("one COMMAND at most"))
              << "\n"
              << UsageOfAll();
    return 2;
}

// argv[0] is the program, argv[1] the command and the rest its arguments: "kestro-tool find ZZ99"
// gives name "find" and args {"ZZ99"}.
int Run(const std::vector<std::string>& argv) {
    if (argv.size() < 2) {
        std::cerr << "kestro-tool: a command is needed\n" << UsageOfAll();
        return 2;
    }
    const std::string& name = argv[1];
    const std::vector<std::string> args(argv.begin() + 2, argv.end());
    // The three spellings of help are answered here, ahead of the table of commands.
    if (name == "help" || name == "--help" || name == "-h") return Help(args);
    if (const auto* command = FindCommand(name)) return command->run(args, std::cout, std::cerr);
#ifndef _WIN32
    // The commands that work on the desktop exist in the Windows build only.
    for (const char* windowsOnly : {"send", "window-info", "command"}) {
        if (name == windowsOnly) {
            std::cerr << "kestro-tool: '" << name << "' works on Windows only (kestro-tool.exe)\n" << UsageOfAll();
            return 2;
        }
    }
#endif
    std::cerr << "kestro-tool: unknown command '" << name << "'\n" << UsageOfAll();
    return 2;
}

}  // namespace

#ifdef _WIN32
// The wide arguments are turned into UTF-8 first, so every command gets std::string arguments as
// it does from main.
int wmain(int argc, wchar_t** argv) { return Run(kestro::win32::Utf8Arguments(argc, argv)); }
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv, argv + argc)); }
#endif
