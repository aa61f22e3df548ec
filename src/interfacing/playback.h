#pragma once
// Definition playback: types an address into the target application as a definition string
// prescribes (which fields, in which order, which keys between them, at which speed and by which
// means: keystrokes, clipboard pastes, a console paste, or the clipboard for the user).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "interfacing/delivery_receipt.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/console_input.h"
#include "platform/mouse.h"
#include "platform/window_tree.h"

namespace kestro {

// What the playback does to the desktop. Every pause goes through the clock, every click through
// the mouse, every paste through the clipboard, and every key sequence through sendKeys (the
// keystroke synthesiser; false when the sequence could not be sent).
struct PlaybackDesktop {
    Clock& clock;
    Clipboard& clipboard;
    Mouse& mouse;
    std::function<bool(const std::string& keys)> sendKeys;
    // Lets pending window messages run (the target and the program's own window).
    std::function<void()> doEvents;
    // The desktop's windows, to see that the target is still in front before each action; without
    // them (or without a target) the playback types wherever the keyboard focus is.
    WindowTree* windows = nullptr;
    // The input of console windows, for the console means; without it the console gets its paste
    // through the system menu.
    ConsoleInput* console = nullptr;
};

struct PlaybackAddress {
    std::string company, line1, line2, line3, town, county, postcode, country;
};

// The state of the activation that the playback uses for its clicks.
struct PlaybackWindow {
    bool focusProbeWanted = false;
    int windowLeft = 0, windowTop = 0;  // upper-left corner of the foreground window
    int focusLeft = 0, focusTop = 0;    // upper-left corner of the field that had the focus
    WindowId target = kNoWindow;        // the foreground window the activation described
};

// One playback runs on the window's thread and types into whatever has the focus, so it is
// bounded: it stops before an action that would go past the time limit or the key limit, or that
// would reach another window than the target (after a short wait for the target to come back, as
// it does when the lookup window has just been put away).
constexpr double kPlaybackTimeLimitSeconds = 60.0;
constexpr int kPlaybackKeyLimit = 5000;
constexpr double kTargetReturnWaitSeconds = 0.5;
// How long the edit boxes typed into may take to show what was typed before a difference counts.
constexpr double kReceiptWaitSeconds = 1.0;

enum class PlaybackStop {
    None,        // played whole
    TimeLimit,   // kPlaybackTimeLimitSeconds reached
    KeyLimit,    // the next key sequence would have gone past kPlaybackKeyLimit presses
    TargetLeft,  // the target is no longer in front
    ConsoleNotReached,  // the console window did not take the address
};

// What the user is told when a playback stopped; empty for PlaybackStop::None.
std::string PlaybackStopMessage(PlaybackStop stop);

struct PlaybackResult {
    // Option "B": the caller doesn't offer the clipboard afterwards.
    bool noClipboardOffer = false;
    // Means 7: the whole address for the caller to put on the clipboard.
    std::string clipboardText;
    // Groups skipped because their field was empty.
    int blankCount = 0;
    // Why the playback stopped before its end, and the keys it had pressed.
    PlaybackStop stopped = PlaybackStop::None;
    int keysPressed = 0;
    // What went wrong, for the error log, where the stop has more to say than its message.
    std::string stopDetail;
    // A value that did not arrive whole in the edit box it was typed into.
    std::optional<ReceiptMismatch> mismatch;
};

// True for a field name the playback types a value for (COMPANY, LINE1 ... in any case); a group
// that sends another name types nothing and is skipped with its keys.
bool IsAddressFieldName(std::string_view name);

// The address options of field 7, in this order: "2" (an empty line 2 takes line 1), then the
// "Squash" options "3" to "6" (empty lines of the named fields are closed up, later ones moving up).
void ApplyAddressOptions(std::string_view options, PlaybackAddress& address);

// Moves the pointer to the screen pixel (x, y) and, with click, presses and releases the left
// button there.
void MouseClick(Mouse& mouse, int x, int y, bool click);

// Plays the definition for the paste button (1 or 2) and the address. allUpperCase (the program's
// all-upper-case option) types every field in upper case, as the definition's option "1" does; the
// key strings stay as they are. Into a console or terminal (the target's window class, asked of the
// desktop's windows as the playback starts) any definition types the address as text on one line,
// with no Enter or line end after it.
PlaybackResult PlayDefinition(std::string_view definition, int pasteButton, const PlaybackAddress& address,
                              const PlaybackWindow& window, PlaybackDesktop& desktop, bool allUpperCase = false);

// Types a text key by key (speed values other than 22 and 62) or pastes it (22, 62). Within the
// key limit; no target is watched.
void SendEachKey(PlaybackDesktop& desktop, std::string_view text, int speed);
// Hands a text to a console window (see playback.cpp for the way each console host gets it): into
// the target, or the window in front when there is no target.
PlaybackResult SendDataToDOS(PlaybackDesktop& desktop, const std::string& text, WindowId target = kNoWindow);

}  // namespace kestro
