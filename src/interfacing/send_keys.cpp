#include "interfacing/send_keys.h"

#include "interfacing/key_sequence.h"

namespace kestro {

bool SendKeys(std::string_view keys, bool /*wait*/, KeyboardLayout& layout, KeyboardInput& input,
              std::string* error) {
    KeySequenceResult parsed = ParseKeySequence(keys, layout);
    if (!parsed.ok) {
        if (error) *error = parsed.error;
        return false;
    }
    // How many records the system took is not checked: a refused batch (the focus window runs at a
    // higher integrity level) has no remedy here, and the caller goes on either way.
    if (!parsed.records.empty()) input.SendBatch(parsed.records);
    return true;
}

}  // namespace kestro
