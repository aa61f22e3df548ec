#include "interfacing/downloaded_definitions.h"

#include <cstdint>
#include <vector>

#include "common/tags.h"
#include "interfacing/definition_fields.h"
#include "interfacing/interface_defs.h"
#include "interfacing/key_sequence.h"
#include "interfacing/key_strings.h"
#include "platform/virtual_keys.h"

namespace kestro {

namespace {

// The fewest letters or digits the text of a first window condition holds.
constexpr int kFewestConditionLetters = 3;

// A layout that knows the keys of the control characters only (Backspace, TAB, Enter, Esc): a key
// string holding a raw Esc or TAB character presses that key on every layout. Every other
// character goes as a Unicode character, which no shortcut reacts to.
class ControlKeysLayout : public KeyboardLayout {
public:
    std::int16_t KeyForCharacter(unsigned char code) override {
        switch (code) {
            case 8:
            case 9:
            case 13:
            case 27: return static_cast<std::int16_t>(code);
            default: return -1;
        }
    }
    std::uint16_t ScanCode(std::uint16_t) override { return 0; }
    bool CapsLockIsON() override { return false; }
};

// The first combination in the records that leaves or closes the application; empty for none.
std::string LeavingCombination(const std::vector<KeyRecord>& records) {
    // How many presses of each modifier are held ("^^x" holds Ctrl twice).
    int shift = 0, ctrl = 0, alt = 0;
    auto hold = [](int& held, bool down) { held = down ? held + 1 : (held > 0 ? held - 1 : 0); };
    for (const KeyRecord& r : records) {
        const bool down = (r.flags & kKeyUp) == 0;
        if (r.flags & kKeyUnicode) continue;
        switch (r.virtualKey) {
            case kVkShift: hold(shift, down); continue;
            case kVkControl: hold(ctrl, down); continue;
            case kVkAlt: hold(alt, down); continue;
            case kVkLeftWindows:
            case kVkRightWindows: return "the Windows key";
            default: break;
        }
        if (!down) continue;
        if (r.virtualKey == kVkEscape && ctrl > 0) return shift > 0 ? "Ctrl+Shift+Esc" : "Ctrl+Esc";
        if (r.virtualKey == kVkEscape && alt > 0) return "Alt+Esc";
        if (r.virtualKey == kVkTab && alt > 0) return "Alt+Tab";
        if (r.virtualKey == kVkF4 && alt > 0) return "Alt+F4";
    }
    return {};
}

std::string LeavingKeysOf(std::string_view sequence) {
    ControlKeysLayout layout;
    const KeySequenceResult parsed = ParseKeySequence(sequence, layout);
    // A sequence that fails is not sent at all.
    return parsed.ok ? LeavingCombination(parsed.records) : std::string();
}

int LettersAndDigits(std::string_view text) {
    int count = 0;
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) ++count;
    }
    return count;
}

}  // namespace

std::string LeavingKeys(std::string_view keyString) {
    std::string keys = LeavingKeysOf(keyString);
    if (keys.empty()) keys = LeavingKeysOf(ConvertKeyString(keyString));
    return keys;
}

std::string DownloadedDefinitionProblem(std::string_view windowDef, std::string_view def) {
    if (def.empty()) return {};
    const std::string_view first = windowDef.substr(0, windowDef.find(','));
    const std::string_view text = first.empty() ? first : first.substr(1);  // after the operator
    if (LettersAndDigits(text) < kFewestConditionLetters) {
        return "its first window condition \"" + std::string(first) + "\" holds fewer than " +
               std::to_string(kFewestConditionLetters) + " letters or digits";
    }
    const DefinitionFields fields = ReadDefinitionFields(def);
    std::vector<const std::string*> keyStrings = {&fields.startKeys1, &fields.endKeys1, &fields.startKeys2,
                                                  &fields.endKeys2};
    for (const auto& g : fields.groups) {
        keyStrings.push_back(&g.keysAfter);
        keyStrings.push_back(&g.keysBefore);
    }
    for (const std::string* keys : keyStrings) {
        const std::string leaving = LeavingKeys(*keys);
        if (!leaving.empty()) return "its key string \"" + *keys + "\" presses " + leaving;
    }
    return {};
}

std::string DownloadedDefinitionsProblem(std::string_view text) {
    const std::string data = GetBetweenTags("<DefData>", text, "</DefData>");
    for (const DefinitionRecord& r :
         ReadDefinitionRecords(data, static_cast<std::size_t>(kDefinitionSlots - kUserSlots))) {
        const std::string problem = DownloadedDefinitionProblem(r.windowDef, r.def);
        if (!problem.empty()) return "definition " + r.id + " (" + r.desc + "): " + problem;
    }
    return {};
}

}  // namespace kestro
