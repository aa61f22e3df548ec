// The Windows clipboard: a text offered for pasting is not replaced before a program has taken it.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/win32/wide.h"
#include "platform/win32/win32_clipboard.h"

namespace kestro::win32 {
namespace {

// What a target application does when Ctrl+V reaches it: open the clipboard and read the text.
std::string PasteAsATargetWould() {
    std::string text;
    for (int i = 0; i < 100 && !OpenClipboard(nullptr); ++i) Sleep(10);
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = ToUtf8(p);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

TEST(Win32Clipboard, NextTextWaitsUntilTheTargetHasPastedTheLastOne) {
    Win32Clipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("1 High St"));
    std::string pasted;
    std::thread slowTarget([&] {
        Sleep(300);  // a busy target gets to its queued Ctrl+V late
        pasted = PasteAsATargetWould();
    });
    const ULONGLONG before = GetTickCount64();
    ASSERT_TRUE(clipboard.SetText("Marshby"));
    const ULONGLONG waited = GetTickCount64() - before;
    slowTarget.join();
    EXPECT_EQ(pasted, "1 High St");
    EXPECT_LT(waited, static_cast<ULONGLONG>(Win32Clipboard::kPasteWaitMs));
    EXPECT_EQ(clipboard.GetText(), std::optional<std::string>("Marshby"));
}

TEST(Win32Clipboard, TextNobodyPastesIsHandedOverAfterTheWaitAndOutlivesTheObject) {
    {
        Win32Clipboard clipboard;
        ASSERT_TRUE(clipboard.SetText("first"));
        ASSERT_TRUE(clipboard.SetText("Caf\xC3\xA9 Row"));  // waits out "first": nobody pastes it
    }
    EXPECT_EQ(PasteAsATargetWould(), "Caf\xC3\xA9 Row");
}

}  // namespace
}  // namespace kestro::win32
