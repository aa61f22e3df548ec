#pragma once
#include <string>

#include "platform/clipboard.h"

struct HWND__;

namespace kestro::win32 {

// The clipboard as Unicode text (CF_UNICODETEXT), and its whole content as memory formats. Opening is retried briefly: another program may
// hold the clipboard for a moment.
//
// Text is offered by delayed rendering: the clipboard announces text, and the text is handed over
// when a program asks for it. That request is how we know a paste has happened, so replacing or
// clearing the clipboard first waits (up to kPasteWaitMs, pumping this thread's messages) until the
// text offered before was taken. Without that wait, a Ctrl+V still queued in a busy target would
// paste the next field instead, and a field would be lost. Use one object per thread; it lives on
// the thread that created it.
class Win32Clipboard : public Clipboard {
public:
    static constexpr unsigned kPasteWaitMs = 1000;

    Win32Clipboard();
    ~Win32Clipboard() override;
    Win32Clipboard(const Win32Clipboard&) = delete;
    Win32Clipboard& operator=(const Win32Clipboard&) = delete;

    bool Clear() override;
    bool SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
    std::optional<ClipboardContent> GetContent() override;
    bool SetContent(const ClipboardContent& content) override;

    // Called by the owner window's procedure.
    void Render();
    void Released();

private:
    void WaitForPendingPaste();

    HWND__* owner_ = nullptr;
    std::wstring offered_;
    bool pending_ = false;  // text offered and not yet taken
};

}  // namespace kestro::win32
