#pragma once
#include "platform/clipboard.h"

namespace kestro::win32 {

// The clipboard as Unicode text (CF_UNICODETEXT). Opening is retried briefly: another program may
// hold the clipboard for a moment.
class Win32Clipboard : public Clipboard {
public:
    bool Clear() override;
    bool SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
};

}  // namespace kestro::win32
