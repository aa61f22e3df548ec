#pragma once
// The real desktop for a playback in a test: keys through SendKeys on this thread's layout, the
// clipboard, the mouse, sleeping, the windows and the input of console windows; pending messages
// of this thread run where the playback lets them.
#include "interfacing/playback.h"
#include "interfacing/send_keys.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_console_input.h"
#include "platform/win32/win32_mouse.h"
#include "platform/win32/win32_window_tree.h"
#include "program_runner.h"

namespace kestro::testing {

class RealDesktop {
public:
    // console: the input of console windows to use instead of the real one.
    PlaybackDesktop Desktop(ConsoleInput* console = nullptr) {
        return PlaybackDesktop{clock_,
                               clipboard_,
                               mouse_,
                               [this](const std::string& keys) { return SendKeys(keys, false, layout_, input_); },
                               [] { PumpMessages(0); },
                               &windows_,
                               console ? console : &console_};
    }

    win32::Win32ConsoleInput& Console() { return console_; }

private:
    Win32Clock clock_;
    win32::Win32Clipboard clipboard_;
    win32::Win32Mouse mouse_;
    win32::Win32KeyboardLayout layout_;
    win32::Win32KeyboardInput input_;
    win32::Win32WindowTree windows_;
    win32::Win32ConsoleInput console_;
};

}  // namespace kestro::testing
