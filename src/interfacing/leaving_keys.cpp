#include "interfacing/leaving_keys.h"

#include "interfacing/control_keys_layout.h"
#include "interfacing/key_sequence.h"
#include "interfacing/key_strings.h"
#include "interfacing/playback.h"
#include "platform/virtual_keys.h"

namespace kestro {

namespace {

constexpr std::uint16_t kVkSpace = 32;
constexpr std::uint16_t kVkDelete = 46;

const char kCloses[] = ", which would close the application";
const char kLeaves[] = ", which would leave the application";

}  // namespace

std::string LeavingKeysProblem(std::string_view keyString) {
    ControlKeysLayout layout;
    // A key string that presses more keys than a playback sends is never sent.
    const KeySequenceResult parsed = ParseKeySequence(ConvertKeyString(keyString), layout, kPlaybackKeyLimit);
    if (!parsed.ok) return {};  // typed as nothing at all
    int ctrl = 0, alt = 0;
    auto hold = [](int& count, bool down) { count = down ? count + 1 : (count > 0 ? count - 1 : 0); };
    for (const KeyRecord& r : parsed.records) {
        const bool down = (r.flags & kKeyUp) == 0;
        if (r.flags & kKeyUnicode) {
            // A character types itself, but a blank with Alt held opens the window menu.
            if (down && r.scanCode == ' ' && alt > 0) return "presses Alt+Space, which opens the window menu";
            continue;
        }
        switch (r.virtualKey) {
            case kVkControl: hold(ctrl, down); continue;
            case kVkAlt: hold(alt, down); continue;
            case kVkLeftWindows:
            case kVkRightWindows: return std::string("presses the Windows key") + kLeaves;
            default: break;
        }
        if (!down) continue;
        const std::uint16_t vk = r.virtualKey;
        if (vk == kVkF4 && alt > 0) return std::string("presses Alt+F4") + kCloses;
        if (vk == kVkF4 && ctrl > 0) return std::string("presses Ctrl+F4") + kCloses;
        if (vk == kVkTab && alt > 0) return std::string("presses Alt+Tab") + kLeaves;
        if (vk == kVkEscape && alt > 0) return std::string("presses Alt+Esc") + kLeaves;
        if (vk == kVkEscape && ctrl > 0) return std::string("presses Ctrl+Esc") + kLeaves;
        if (vk == kVkSpace && alt > 0) return "presses Alt+Space, which opens the window menu";
        if (vk == kVkDelete && alt > 0 && ctrl > 0) return std::string("presses Ctrl+Alt+Delete") + kLeaves;
    }
    return {};
}

}  // namespace kestro
