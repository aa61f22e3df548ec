// Key sequences, the small language of the definitions' key strings, through SendKeys into a
// recording keyboard: on the US layout, and on one with Caps Lock on and an AltGr character. A
// sequence that is sent must release every key it presses, each after its press, and press as many
// keys as KeyPressCount says; one that fails sends nothing.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_target.h"
#include "interfacing/key_sequence.h"
#include "interfacing/send_keys.h"
#include "platform/fake/fake_keyboard_layout.h"
#include "platform/fake/recording_keyboard_input.h"

namespace {

bool IsModifier(std::uint16_t virtualKey) { return virtualKey == 0x10 || virtualKey == 0x11 || virtualKey == 0x12; }

void CheckSequence(std::string_view keys, kestro::KeyboardLayout& layout) {
    kestro::RecordingKeyboardInput input;
    std::string error;
    const bool sent = kestro::SendKeys(keys, true, layout, input, &error);
    const kestro::KeySequenceResult parsed = kestro::ParseKeySequence(keys, layout);
    FUZZ_CHECK(sent == parsed.ok);
    if (!sent) {
        FUZZ_CHECK(input.batches.empty());
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(kestro::KeyPressCount(keys) == 0);
        return;
    }
    FUZZ_CHECK(input.batches.size() <= 1);
    if (input.batches.empty()) {
        FUZZ_CHECK(parsed.records.empty());
        return;
    }
    const auto& records = input.batches.front();
    FUZZ_CHECK(records == parsed.records);
    // Keys held down: a virtual key by its code, a Unicode character by its code unit.
    std::map<std::pair<bool, std::uint16_t>, int> held;
    int presses = 0;
    for (const kestro::KeyRecord& r : records) {
        const bool unicode = (r.flags & kestro::kKeyUnicode) != 0;
        FUZZ_CHECK(unicode == (r.virtualKey == 0));
        const auto key = std::make_pair(unicode, unicode ? r.scanCode : r.virtualKey);
        if ((r.flags & kestro::kKeyUp) == 0) {
            ++held[key];
            if (unicode || !IsModifier(r.virtualKey)) ++presses;
        } else {
            FUZZ_CHECK(held[key] > 0);
            --held[key];
        }
    }
    for (const auto& [key, count] : held) FUZZ_CHECK(count == 0);
    FUZZ_CHECK(presses >= kestro::KeyPressCount(keys));
}

}  // namespace

KESTRO_FUZZ_TARGET(key_sequence) {
    const std::string_view keys = kestro::fuzz::InputText(data, size);
    kestro::FakeKeyboardLayout us;
    CheckSequence(keys, us);
    kestro::FakeKeyboardLayout other;
    other.capsLock = true;
    other.SetKeyForCharacter('@', 0x0651);  // AltGr+Q, as on a German layout
    other.SetKeyForCharacter('#', -1);      // no key: typed as a Unicode character
    CheckSequence(keys, other);
    kestro::KeySequenceWarnings(keys);
    return 0;
}
