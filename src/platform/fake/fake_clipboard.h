#pragma once
// An in-memory clipboard that counts how often it was written. Its text is the format kTextFormat
// (UTF-8 here); other formats sit beside it, and writing text replaces them all, as on the system.
#include "platform/clipboard.h"

namespace kestro {

class FakeClipboard : public Clipboard {
public:
    static constexpr unsigned kTextFormat = 13;

    bool Clear() override {
        if (locked) return false;
        text.reset();
        others.clear();
        return true;
    }
    bool SetText(const std::string& t) override {
        if (locked) return false;
        text = t;
        others.clear();
        ++writes;
        return true;
    }
    std::optional<std::string> GetText() override { return locked ? std::nullopt : text; }
    std::optional<ClipboardContent> GetContent() override {
        if (locked) return std::nullopt;
        ClipboardContent content = others;
        if (text) content.insert(content.begin(), ClipboardFormat{kTextFormat, "", *text});
        return content;
    }
    bool SetContent(const ClipboardContent& content) override {
        if (locked) return false;
        text.reset();
        others.clear();
        for (const ClipboardFormat& f : content) {
            if (f.id == kTextFormat) text = f.bytes;
            else others.push_back(f);
        }
        ++writes;
        return true;
    }

    std::optional<std::string> text;
    ClipboardContent others;  // the formats other than text
    int writes = 0;
    // Another program holds the clipboard open: every call fails.
    bool locked = false;
};

}  // namespace kestro
