#pragma once
// The one way of typing into another application.
#include <string>
#include <string_view>

#include "platform/keyboard_input.h"
#include "platform/keyboard_layout.h"

namespace kestro {

// Parses the key sequence (see key_sequence.h) with the calling thread's layout and queues all its
// records with one call, so they reach the window that has the keyboard focus. `wait` is accepted
// and ignored: the call returns as soon as the records are queued. A sequence that makes no records
// sends nothing. Returns false, with the reason in *error, when the sequence fails; nothing of it is
// sent then.
bool SendKeys(std::string_view keys, bool wait, KeyboardLayout& layout, KeyboardInput& input,
              std::string* error = nullptr);

}  // namespace kestro
