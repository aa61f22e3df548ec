#pragma once
// A desktop that only records: every action the playback takes, one line each, in the order taken.
// kestro-tool's dry run prints these lines and the native tests compare them.
//   keys <sequence>      a key sequence handed to the keystroke synthesiser
//   clipboard <text>     text put on the clipboard (CR and LF written as \r and \n)
//   click <x> <y>        the pointer moved to the screen pixel and the left button pressed and
//                        released there
//   move <x> <y>         the pointer moved without a click
// The pointer stops at the edges of the screen the recorder is given.
//   pause <ms>           a pause, in milliseconds
//   console <text>       text typed into the input of the console in front (the recorder is a
//                        console that takes everything)
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfacing/playback.h"

namespace kestro {

class PlaybackRecorder : public Clock, public Clipboard, public Mouse, public ConsoleInput {
public:
    // Pauses are recorded and, when a clock is given, also slept on it (to time a real run).
    explicit PlaybackRecorder(Clock* sleepOn = nullptr, ScreenSize screen = {1280, 1024});

    // A desktop whose key sequences and pauses land here.
    PlaybackDesktop Desktop();

    const std::vector<std::string>& Actions() const { return actions_; }
    // The sum of every pause, in seconds.
    double PausedSeconds() const { return paused_; }

    // Clock
    double MonotonicSeconds() override;
    LocalDateTime Now() override;
    void Sleep(double seconds) override;
    // Clipboard
    bool Clear() override;
    bool SetText(const std::string& text) override;
    std::optional<std::string> GetText() override { return clipboard_; }
    // The playback uses the clipboard for text only.
    std::optional<ClipboardContent> GetContent() override { return std::nullopt; }
    bool SetContent(const ClipboardContent&) override { return false; }
    // Mouse
    void MoveTo(int x, int y) override;
    void LeftDown() override;
    void LeftUp() override;
    // ConsoleInput
    ConsoleTyping TypeInto(WindowId window, const std::string& text) override;
    bool IsClassicConsoleWindow(WindowId) override { return false; }

private:
    std::string PointerText() const;

    Clock* sleepOn_;
    ScreenSize screen_;
    std::vector<std::string> actions_;
    std::optional<std::string> clipboard_;
    double paused_ = 0.0;
    double now_ = 0.0;
    int pointerX_ = 0, pointerY_ = 0;
    bool leftDown_ = false;
};

// A pause of the given seconds as the recorder writes it: whole milliseconds without decimals,
// others with up to three ("7", "20.333").
std::string MillisecondsText(double seconds);

}  // namespace kestro
