// Manager: the local address-data manager, installed beside the program in a local-data
// installation. It builds the data files from CSV, checks them as the program does at start-up, and
// tells what they hold. Its commands are kestro-tool's, under the names an administrator expects.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/wide.h"
#endif

namespace {

const char kUsage[] =
    "Manager: the local address data of Kestro Postcode Lookup\n"
    "usage: Manager build CSV... --out DIR   builds DIR\\PAF_FULL.dat and DIR\\PAF_THOURGHFARE.dat from CSV files\n"
    "       Manager verify [DIR]             whether the program would search the data files of DIR\n"
    "       Manager info [DIR]               the size and counts of each data file of DIR\n"
    "DIR is the folder Manager is in (the program folder) when it is not given.\n";

// The folder this program lies in.
std::string OwnFolder(const std::string& argv0) {
#ifdef _WIN32
    (void)argv0;
    wchar_t path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    if (n == 0 || n >= std::size(path)) return ".";
    return std::filesystem::path(std::wstring(path, n)).parent_path().u8string();
#else
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::u8path(argv0) : self).parent_path().u8string();
#endif
}

int Run(const std::vector<std::string>& argv) {
    using namespace kestro::tool;
    const std::string command = argv.size() > 1 ? argv[1] : "";
    std::vector<std::string> args(argv.begin() + (argv.size() > 1 ? 2 : 1), argv.end());
    if (command == "help" || command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "build") return BuildData(args, std::cout, std::cerr);
    if (command == "verify" || command == "info") {
        if (args.empty()) args.push_back(OwnFolder(argv[0]));
        return command == "verify" ? VerifyData(args, std::cout, std::cerr) : DataInfo(args, std::cout, std::cerr);
    }
    std::cerr << (command.empty() ? std::string("Manager: a command is needed\n")
                                  : "Manager: unknown command '" + command + "'\n")
              << kUsage;
    return 2;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Run(kestro::win32::Utf8Arguments(argc, argv)); }
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv, argv + argc)); }
#endif
