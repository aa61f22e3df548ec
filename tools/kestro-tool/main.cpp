// kestro-tool: the diagnostics a support person wants without the lookup window.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

#ifdef _WIN32
#include "platform/win32/wide.h"
#endif

namespace {

struct Command {
    const char* name;
    int (*run)(const kestro::tool::Args&, std::ostream&, std::ostream&);
    const char* usage;
};

const Command kCommands[] = {
    {"scramble", kestro::tool::Scramble, "scramble TEXT"},
    {"unscramble", kestro::tool::Unscramble, "unscramble TEXT"},
    {"rows", kestro::tool::Rows, "rows FILE"},
    {"keys", kestro::tool::Keys, "keys SEQUENCE"},
    {"find", kestro::tool::Find, "find [--server BASE] [--install-path DIR] [--coid N --password P] TEXT"},
#ifdef _WIN32
    {"send", kestro::tool::Send, "send [--delay-ms N] SEQUENCE"},
    {"window-info", kestro::tool::WindowInfo, "window-info [--delay-ms N]"},
#endif
};

int Usage() {
    std::cerr << "usage: kestro-tool COMMAND [ARGS]\ncommands:\n";
    for (const auto& c : kCommands) std::cerr << "  kestro-tool " << c.usage << "\n";
    return 2;
}

int Run(const std::vector<std::string>& argv) {
    if (argv.size() < 2) return Usage();
    for (const auto& c : kCommands) {
        if (argv[1] == c.name) {
            return c.run(kestro::tool::Args(argv.begin() + 2, argv.end()), std::cout, std::cerr);
        }
    }
    std::cerr << "kestro-tool: unknown command '" << argv[1] << "'\n";
    return Usage();
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(kestro::win32::ToUtf8(argv[i]));
    return Run(args);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv, argv + argc)); }
#endif
