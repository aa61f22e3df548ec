#include "interfacing/playback_recorder.h"

#include <cmath>
#include <cstdio>

namespace kestro {

namespace {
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
    return PlaybackDesktop{*this,
                           *this,
                           *this,
                           [this](const std::string& keys) {
                               actions_.push_back("keys " + keys);
                               return true;
                           },
                           {}};
}

double PlaybackRecorder::MonotonicSeconds() {
    return sleepOn_ ? sleepOn_->MonotonicSeconds() : now_;
}

LocalDateTime PlaybackRecorder::Now() {
    return sleepOn_ ? sleepOn_->Now() : LocalDateTime{};
}

void PlaybackRecorder::Sleep(double seconds) {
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

void PlaybackRecorder::Event(std::uint32_t flags, std::int32_t dx, std::int32_t dy) {
    // Back from the normalised 0-65535 space to pixels.
    const long x = std::lround(dx * static_cast<double>(screen_.width) / 65535.0);
    const long y = std::lround(dy * static_cast<double>(screen_.height) / 65535.0);
    const bool click = (flags & (kMouseLeftDown | kMouseLeftUp)) != 0;
    actions_.push_back((click ? "click " : "move ") + std::to_string(x) + " " + std::to_string(y));
}

}  // namespace kestro
