// Runs fuzz harnesses once over saved inputs, without libFuzzer: the native test tree's check that
// every checked-in corpus file and reproducer still passes.
//   fuzz_replay NAME PATH...   each file of each folder PATH (or PATH itself when it is a file)
//   fuzz_replay --list         the names of the harnesses built in
// A folder that does not exist is passed over (a harness may have no reproducers yet).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace kestro::fuzz {

namespace {
std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}
}  // namespace

bool RegisterTarget(const char* name, Target target) {
    Targets()[name] = target;
    return true;
}

}  // namespace kestro::fuzz

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const auto& targets = kestro::fuzz::Targets();
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& entry : targets) std::cout << entry.first << "\n";
        return 0;
    }
    if (argc < 2) {
        std::cerr << "usage: fuzz_replay NAME PATH... | fuzz_replay --list\n";
        return 2;
    }
    const auto found = targets.find(argv[1]);
    if (found == targets.end()) {
        std::cerr << "no harness named " << argv[1] << "\n";
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code error;
        if (fs::is_directory(path, error)) {
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        } else if (fs::is_regular_file(path, error)) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A copy of its own, so that a read past the end of the input is caught as it would be by libFuzzer.
        std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
        std::cerr << "replaying " << file.string() << "\n";
        found->second(input.empty() ? nullptr : input.data(), input.size());
    }
    std::cout << argv[1] << ": " << files.size() << " inputs replayed\n";
    return 0;
}
