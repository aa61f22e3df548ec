#pragma once
// Keeps every batch of key records it is given instead of typing them.
#include <vector>

#include "platform/keyboard_input.h"

namespace kestro {

class RecordingKeyboardInput : public KeyboardInput {
public:
    std::size_t SendBatch(const std::vector<KeyRecord>& records) override {
        batches.push_back(records);
        return records.size();
    }

    std::vector<std::vector<KeyRecord>> batches;
};

}  // namespace kestro
