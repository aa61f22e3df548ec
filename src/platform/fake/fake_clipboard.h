#pragma once
// An in-memory clipboard that counts how often it was written.
#include "platform/clipboard.h"

namespace kestro {

class FakeClipboard : public Clipboard {
public:
    bool Clear() override {
        if (locked) return false;
        text.reset();
        return true;
    }
    bool SetText(const std::string& t) override {
        if (locked) return false;
        text = t;
        ++writes;
        return true;
    }
    std::optional<std::string> GetText() override { return locked ? std::nullopt : text; }

    std::optional<std::string> text;
    int writes = 0;
    // Another program holds the clipboard open: every call fails.
    bool locked = false;
};

}  // namespace kestro
