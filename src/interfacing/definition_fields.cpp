/*
 * Splits a comma-separated definition string into its fixed leading fields and the four-field
 * groups after them, mapping the editor's speed codes on the way.
 */
#include "interfacing/definition_fields.h"

#include <cmath>

#include "common/numbers.h"

namespace kestro {

namespace {

// The text before the first separator, removed with the separator from the text; without a
// separator the token is empty and nothing is removed.
std::string TakeField(std::string_view& text) {
    // For example, text "a,b" gives "a" and leaves "b"; from "b" alone nothing is taken.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {};
    std::string field(text.substr(0, comma));
    text.remove_prefix(comma + 1);
    return field;
}

// "a|b" gives "a" and "b"; without "|" the whole text goes to a and b is empty.
void SplitPair(const std::string& pair, std::string& a, std::string& b) {
    const std::size_t bar = pair.find('|');
    a = pair.substr(0, bar);
    b = bar == std::string::npos ? std::string() : pair.substr(bar + 1);
}

}  // namespace

bool GroupKeysAreText(int speed) {
    return speed == 0 || speed == 5 || speed == 7;
}

int MapSpeedCode(int code) {
    switch (code) {
        case 1: return 21;
        case 2: return 61;
        case 3: return 22;
        case 4: return 62;
        default: return code;
    }
}

DefinitionFields ReadDefinitionFields(std::string_view definition) {
    // The added comma lets TakeField take the last field: for "A,B,3" the descriptions are A and
    // B, the speed 3 becomes 22, and every later field is empty.
    const std::string withEnd = std::string(definition) + ",";
    std::string_view rest = withEnd;
    DefinitionFields f;
    f.appDescription = TakeField(rest);
    f.secondButtonDescription = TakeField(rest);
    const double speed = NumericValue(TakeField(rest));
    // A speed outside about ±1e9 is taken as 0; otherwise it is rounded, so 2.6 becomes 3 and then
    // maps to 22.
    f.speed = MapSpeedCode(speed > -1e9 && speed < 1e9 ? static_cast<int>(std::lround(speed)) : 0);
    f.startKeys1 = TakeField(rest);
    f.endKeys1 = TakeField(rest);
    f.startKeys2 = TakeField(rest);
    f.endKeys2 = TakeField(rest);
    f.options = TakeField(rest);
    SplitPair(TakeField(rest), f.pair8a, f.pair8b);
    SplitPair(TakeField(rest), f.pair9a, f.pair9b);
    f.field10 = TakeField(rest);
    f.field11 = TakeField(rest);
    // Groups are read while text is left. A last group may be short, with its missing fields
    // empty, and a group of four empty fields (",,,,") is dropped.
    while (!rest.empty()) {
        DefinitionFields::Group g;
        g.sendFlag = TakeField(rest);
        g.fieldName = TakeField(rest);
        g.keysAfter = TakeField(rest);
        g.keysBefore = TakeField(rest);
        const bool emptyGroup =
            g.sendFlag.empty() && g.fieldName.empty() && g.keysAfter.empty() && g.keysBefore.empty();
        if (emptyGroup) continue;
        f.groups.push_back(std::move(g));
    }
    return f;
}

}  // namespace kestro
