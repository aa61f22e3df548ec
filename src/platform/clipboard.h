#pragma once
// The system clipboard, as plain text (UTF-8 inside; the platform stores it as Unicode text).
#include <optional>
#include <string>
#include <vector>

namespace kestro {

// One format of the clipboard's content: the format's number, the name of a registered format (such
// as "HTML Format", whose number differs from run to run of the system), and its bytes.
struct ClipboardFormat {
    unsigned id = 0;
    std::string name;
    std::string bytes;
    bool operator==(const ClipboardFormat& o) const { return id == o.id && name == o.name && bytes == o.bytes; }
};
using ClipboardContent = std::vector<ClipboardFormat>;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empties the clipboard; false when it can't be opened.
    virtual bool Clear() = 0;
    // Replaces the clipboard's content with the text; false when it can't be opened.
    virtual bool SetText(const std::string& text) = 0;
    // The clipboard's text; nothing when it holds no text or can't be opened.
    virtual std::optional<std::string> GetText() = 0;
    // Everything on the clipboard that can be copied whole, to be put back later with SetContent;
    // nothing when it can't be opened.
    virtual std::optional<ClipboardContent> GetContent() = 0;
    // Replaces the clipboard's content with these formats; false when it can't be opened or a
    // format can't be put there.
    virtual bool SetContent(const ClipboardContent& content) = 0;
};

}  // namespace kestro
