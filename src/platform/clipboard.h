#pragma once
// The system clipboard, as plain text (UTF-8 inside; the platform stores it as Unicode text).
#include <optional>
#include <string>

namespace kestro {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empties the clipboard; false when it can't be opened.
    virtual bool Clear() = 0;
    // Replaces the clipboard's content with the text; false when it can't be opened.
    virtual bool SetText(const std::string& text) = 0;
    // The clipboard's text; nothing when it holds no text or can't be opened.
    virtual std::optional<std::string> GetText() = 0;
};

}  // namespace kestro
