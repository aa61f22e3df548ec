/*
 * Translates between the editor's speed names and stored speed codes by a linear search of one
 * fixed table.
 */
#include "interfacing/speed_names.h"

#include "common/numbers.h"

namespace kestro {

const std::vector<SpeedName>& SpeedNames() {
    static const std::vector<SpeedName> names = {
        {"Paste in one field", 0},
        {"Each Key", 1},
        {"Each Key Slower", 2},
        {"Use Clipboard", 3},
        {"Use Clipboard Slower", 4},
        {"Paste into DOS Window", 5},
        {"Put All on clipboard to paste Manually", 7},
        {"Fast", 20},
        {"Medium", 60},
        {"Slow", 100},
        {"Debug", 1000},
    };
    return names;
}

int SpeedCodeOfName(std::string_view name) {
    for (const SpeedName& s : SpeedNames()) {
        if (name == s.name) return s.code;
    }
    // A name of digits such as "30" is its own code, as long as it lies within 0 to 1000000.
    if (const auto code = WholeNumber(name, 0, 1000000)) return static_cast<int>(*code);
    return 1;
}

std::string SpeedNameOfCode(int code) {
    for (const SpeedName& s : SpeedNames()) {
        if (code == s.code) return s.name;
    }
    // Codes with no name, such as 6 or 30, come back as digits, which SpeedCodeOfName reads back
    // unchanged.
    return std::to_string(code);
}

}  // namespace kestro
