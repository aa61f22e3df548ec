/*
 * PlaybackRecorder serves as the clock, clipboard, mouse and console input of a playback and
 * writes each action as one text line ("keys", "pause", "clipboard", "move", "click", "console")
 * into actions_. Desktop() builds a PlaybackDesktop on the recorder itself, whose sendKeys records
 * the sequence and returns true. With a sleepOn_ clock, time and sleeps also go to that clock;
 * without one, time is now_, which moves only by recorded pauses.
 */
#include "interfacing/playback_recorder.h"

#include <algorithm>
#include <cstdio>

namespace kestro {

namespace {
// Writes CR and LF as the two-character escapes \r and \n, so a multi-line text stays on one
// action line.
std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}
}  // namespace

// Trailing zeros and then a bare point are trimmed: 0.05 s gives "50.000", then "50"; 0.0015 s
// gives "1.500", then "1.5".
std::string MillisecondsText(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", seconds * 1000.0);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

PlaybackRecorder::PlaybackRecorder(Clock* sleepOn, ScreenSize screen) : sleepOn_(sleepOn), screen_(screen) {}

PlaybackDesktop PlaybackRecorder::Desktop() {
    // No windows are given, so the guard finds the target always in front; doEvents is empty and
    // is never called.
    return PlaybackDesktop{*this,
                           *this,
                           *this,
                           [this](const std::string& keys) {
                               actions_.push_back("keys " + keys);
                               return true;
                           },
                           {},
                           nullptr,
                           this};
}

double PlaybackRecorder::MonotonicSeconds() {
    return sleepOn_ ? sleepOn_->MonotonicSeconds() : now_;
}

LocalDateTime PlaybackRecorder::Now() {
    return sleepOn_ ? sleepOn_->Now() : LocalDateTime{};
}

void PlaybackRecorder::Sleep(double seconds) {
    // Every pause is recorded, but only a positive one adds to the paused total and the recorder's
    // time.
    actions_.push_back("pause " + MillisecondsText(seconds));
    if (seconds > 0) {
        paused_ += seconds;
        now_ += seconds;
    }
    if (sleepOn_) sleepOn_->Sleep(seconds);
}

bool PlaybackRecorder::Clear() {
    clipboard_.reset();
    return true;
}

bool PlaybackRecorder::SetText(const std::string& text) {
    clipboard_ = text;
    actions_.push_back("clipboard " + Visible(text));
    return true;
}

std::string PlaybackRecorder::PointerText() const {
    return std::to_string(pointerX_) + " " + std::to_string(pointerY_);
}

void PlaybackRecorder::MoveTo(int x, int y) {
    // Clamped to the screen; a negative screen size counts as 0.
    pointerX_ = std::clamp(x, 0, std::max(screen_.width, 0));
    pointerY_ = std::clamp(y, 0, std::max(screen_.height, 0));
    actions_.push_back("move " + PointerText());
}

void PlaybackRecorder::LeftDown() {
    leftDown_ = true;
}

void PlaybackRecorder::LeftUp() {
    // An up with no down before it records nothing.
    if (!leftDown_) return;
    leftDown_ = false;
    // A click where the pointer has just been moved is one line: the click says where.
    const std::string move = "move " + PointerText();
    // A click just after a move to the same point replaces that move line.
    if (!actions_.empty() && actions_.back() == move) actions_.pop_back();
    actions_.push_back("click " + PointerText());
}

ConsoleTyping PlaybackRecorder::TypeInto(WindowId, const std::string& text) {
    actions_.push_back("console " + Visible(text));
    // Each text is reported typed, so the console fallbacks are never taken.
    return {ConsoleTyping::Outcome::Typed, {}};
}

}  // namespace kestro
