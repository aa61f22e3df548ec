#include "interfacing/playback.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "common/text_case.h"
#include "interfacing/console_windows.h"
#include "interfacing/definition_fields.h"
#include "interfacing/key_sequence.h"
#include "interfacing/key_strings.h"
#include "interfacing/window_description.h"

namespace kestro {

namespace {

// Means chosen by the speed value.
constexpr int kPasteInOneField = 0;
constexpr int kConsolePaste = 5;
constexpr int kClipboardForUser = 7;

// A speed value is also the time base of the pauses in milliseconds. A definition with an absurd
// value must not freeze the program (the playback runs on the window's thread): no single pause
// is longer than this.
constexpr double kMaxPauseMs = 10000.0;

bool IsEachKey(int speed) {
    return speed == 21 || speed == 61;
}
bool IsClipboardPaste(int speed) {
    return speed == 22 || speed == 62;
}

const std::string* FieldOf(const PlaybackAddress& a, std::string_view name) {
    struct Name {
        const char* name;
        const std::string PlaybackAddress::*field;
    };
    static const Name kNames[] = {
        {"COMPANY", &PlaybackAddress::company},   {"LINE1", &PlaybackAddress::line1},
        {"LINE2", &PlaybackAddress::line2},       {"LINE3", &PlaybackAddress::line3},
        {"TOWN", &PlaybackAddress::town},         {"CITY", &PlaybackAddress::town},
        {"COUNTY", &PlaybackAddress::county},     {"STATE", &PlaybackAddress::county},
        {"POSTCODE", &PlaybackAddress::postcode}, {"ZIPCODE", &PlaybackAddress::postcode},
        {"COUNTRY", &PlaybackAddress::country},
    };
    for (const auto& n : kNames) {
        if (EqualsAsciiNoCase(name, n.name)) return &(a.*n.field);
    }
    return nullptr;
}

// Closes up the empty fields of the list: the non-empty ones move up in order, the rest is empty.
void Squash(std::initializer_list<std::string*> fields) {
    std::vector<std::string> kept;
    for (auto* f : fields) {
        if (!f->empty()) kept.push_back(*f);
    }
    std::size_t i = 0;
    for (auto* f : fields) *f = i < kept.size() ? kept[i++] : std::string();
}

// The blank counter serves the one-field paste: one empty line for each group skipped for an
// empty field, so that a multi-line block always has as many lines as the definition names
// fields. A one-line text (fields joined by commas, say) is left as it is.
std::string PadOutBlankLines(std::string text, int blankCount) {
    if (text.find('\n') == std::string::npos) return text;
    for (int i = 0; i < blankCount; ++i) text += "\r\n";
    return text;
}

// Every action of one playback goes through its guard, which keeps it within its bounds: the
// time limit, the key limit, and the target in front. Once stopped, nothing more is done.
class Guard {
public:
    Guard(PlaybackDesktop& desktop, WindowId target)
        : d_(desktop), target_(target), start_(desktop.clock.MonotonicSeconds()) {}

    PlaybackStop Stop() const { return stop_; }
    bool Stopped() const { return stop_ != PlaybackStop::None; }
    int KeysPressed() const { return keys_; }

    // True when the next action may be taken; false once the playback has stopped.
    bool MayAct() {
        if (Stopped()) return false;
        if (Elapsed() >= kPlaybackTimeLimitSeconds) return Halt(PlaybackStop::TimeLimit);
        if (!TargetStillInFront()) return Halt(PlaybackStop::TargetLeft);
        return true;
    }

    // Hands a key sequence to the keystroke synthesiser; an empty one is not sent. False when it
    // was not sent, or the synthesiser did not send it.
    bool Keys(const std::string& sequence) {
        if (sequence.empty() || !d_.sendKeys || !MayAct()) return false;
        if (!Count(KeyPressCount(sequence))) return false;
        return d_.sendKeys(sequence);
    }

    // Types the text into the console of the window, one press per character; nothing when the
    // playback has stopped or the text would go past the key limit.
    std::optional<ConsoleTyping> TypeIntoConsole(WindowId window, const std::string& text) {
        if (d_.console == nullptr || !MayAct()) return std::nullopt;
        const int presses = static_cast<int>(Utf8CodePoints(text).size());
        if (keys_ + presses > kPlaybackKeyLimit) {
            Halt(PlaybackStop::KeyLimit);
            return std::nullopt;
        }
        ConsoleTyping typing = d_.console->TypeInto(window, text);
        if (typing.outcome == ConsoleTyping::Outcome::Typed) keys_ += presses;
        return typing;
    }

    // Ends the playback for a reason of its own, with what the error log should add.
    void Fail(PlaybackStop stop, std::string detail) {
        if (Stopped()) return;
        Halt(stop);
        detail_ = std::move(detail);
    }
    const std::string& Detail() const { return detail_; }

    // The target, or the window in front when there is none.
    WindowId TargetOrForeground() {
        if (target_ != kNoWindow || d_.windows == nullptr) return target_;
        return d_.windows->ForegroundWindow();
    }
    ConsoleInput* console() { return d_.console; }

    // The target (or the window in front) is a console or terminal, told by its window class now:
    // the window activated may have been replaced since, and its title says nothing.
    bool TargetIsConsole() {
        if (d_.windows == nullptr) return false;
        const WindowId window = TargetOrForeground();
        return window != kNoWindow && IsConsoleWindowClass(d_.windows->ClassOf(window));
    }

    // A pause of the given milliseconds, held to kMaxPauseMs and to the time left; none for 0 or
    // less.
    void Pause(double ms) {
        if (ms <= 0 || Stopped()) return;
        const double seconds = std::min(std::min(ms, kMaxPauseMs) / 1000.0, kPlaybackTimeLimitSeconds - Elapsed());
        if (seconds > 0) d_.clock.Sleep(seconds);
    }

    void Click(int x, int y, bool click) {
        if (MayAct()) MouseClick(d_.mouse, x, y, click);
    }

    void DoEvents() {
        if (!Stopped() && d_.doEvents) d_.doEvents();
    }

    Clipboard& clipboard() { return d_.clipboard; }

    // The target's edit box that has the keyboard focus; kNoWindow when the focus is in another
    // kind of control, or there is no target to ask.
    WindowId TargetEditBox() {
        if (target_ == kNoWindow || d_.windows == nullptr) return kNoWindow;
        const WindowId focus = d_.windows->FocusIn(target_);
        return focus != kNoWindow && IsEditClass(d_.windows->ClassOf(focus)) ? focus : kNoWindow;
    }

    // The length of the box's text before the playback's first value goes into it; the text itself
    // is not kept.
    std::size_t TextLengthOf(WindowId box, const DeliveryReceipt& receipt) {
        if (receipt.Has(box) || d_.windows == nullptr) return 0;
        return d_.windows->TextOf(box, kMostEditBoxCharacters).size();
    }

    // The edit boxes read back once the playback is over; the keys may still be on their way to the
    // target, so a mismatch is looked at again for a moment before it counts.
    std::optional<ReceiptMismatch> ReadBack(const DeliveryReceipt& receipt) {
        if (receipt.Empty() || d_.windows == nullptr || Stopped()) return std::nullopt;
        constexpr double kStep = 0.05;
        for (double waited = 0;; waited += kStep) {
            if (d_.doEvents) d_.doEvents();
            auto mismatch = receipt.Check(*d_.windows);
            if (!mismatch || waited >= kReceiptWaitSeconds) return mismatch;
            d_.clock.Sleep(kStep);
        }
    }

private:
    double Elapsed() { return d_.clock.MonotonicSeconds() - start_; }

    bool TargetStillInFront() {
        if (target_ == kNoWindow || d_.windows == nullptr) return true;
        if (TargetInFront(*d_.windows, target_)) return true;
        // Just after the lookup window is put away the system may not have brought the target back
        // to the front yet: a moment's grace before the playback gives up.
        constexpr double kStep = 0.05;
        for (double waited = 0; waited < kTargetReturnWaitSeconds; waited += kStep) {
            d_.clock.Sleep(kStep);
            if (TargetInFront(*d_.windows, target_)) return true;
        }
        return false;
    }

    bool Halt(PlaybackStop stop) {
        stop_ = stop;
        return false;
    }

    // Counts the presses of a key sequence about to be sent; false (and stopped) when they would
    // go past the key limit.
    bool Count(int presses) {
        if (keys_ + presses > kPlaybackKeyLimit) return Halt(PlaybackStop::KeyLimit);
        keys_ += presses;
        return true;
    }

    PlaybackDesktop& d_;
    const WindowId target_;
    const double start_;
    PlaybackStop stop_ = PlaybackStop::None;
    std::string detail_;
    int keys_ = 0;
};

// Puts the text on the clipboard for a paste. When the clipboard can't be written (another program
// holds it open), the paste would deliver whatever the clipboard held before; the text is typed
// instead, and false tells the caller not to paste.
bool PutOnClipboardOrType(Guard& guard, const std::string& text) {
    if (!guard.MayAct()) return false;
    guard.clipboard().Clear();
    if (guard.clipboard().SetText(text)) return true;
    guard.Keys(TextAsKeys(text));
    guard.DoEvents();
    return false;
}

// The clipboard paste: the text on the clipboard, a third of the time base, then Ctrl+V.
void PasteWithCtrlV(Guard& guard, const std::string& text, int speed) {
    if (!PutOnClipboardOrType(guard, text)) return;
    guard.DoEvents();
    guard.Pause(speed / 3.0);
    guard.Keys("^v");
    guard.DoEvents();
}

void SendEachKey(Guard& guard, std::string_view text, int speed) {
    if (IsClipboardPaste(speed)) {
        PasteWithCtrlV(guard, std::string(text), speed);
        return;
    }
    // One key sequence per character (a whole UTF-8 character, never a part of one).
    std::size_t i = 0;
    while (i < text.size() && !guard.Stopped()) {
        std::size_t len = 1;
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
        guard.Keys(EscapeForSendKeys(text.substr(i, len)));
        guard.DoEvents();
        guard.Pause(speed / 3.0);
        i += len;
    }
}

// The console means. Console hosts differ, and the way the text goes in is chosen for the window,
// the surest first:
// - Into the console's input buffer (ConsoleInput::TypeInto): the program at the prompt reads the
//   characters as typed, whatever the keyboard layout or the language of the host's menus, and the
//   clipboard is left alone. This reaches the classic console (conhost) and Wine's console.
// - When the input buffer can't be reached (this program has a console of its own, or a terminal
//   program draws the window and runs the console out of sight):
//   - the classic console: its system menu, Alt+Space, then E (Edit) and P (Paste), with the text on
//     the clipboard. That menu is the classic host's alone;
//   - any other window: the text typed as keystrokes. Windows Terminal's Alt+Space menu has no
//     Edit; Wine's console has no such menu either (there the keys would type " ep"); both take
//     typing. Keystrokes rather than Ctrl+V: the user may have bound Ctrl+V to something else (the
//     classic console pastes with it only when told to), and typing leaves the clipboard alone.
// - Without a console platform, or without a window to ask about, the system menu, as always.
// A console that was reached but did not take the text, or keys that were not sent, stop the
// playback: the user is told and the error log says why. (A console running as administrator takes
// input from no program that is not, by any of these ways, and the system does not say so.)
void SendDataToDOS(Guard& guard, const std::string& text) {
    ConsoleInput* console = guard.console();
    const WindowId window = console ? guard.TargetOrForeground() : kNoWindow;
    if (console != nullptr) {
        const std::optional<ConsoleTyping> typing = guard.TypeIntoConsole(window, text);
        if (!typing) return;
        switch (typing->outcome) {
            case ConsoleTyping::Outcome::Typed: return;
            case ConsoleTyping::Outcome::Failed: guard.Fail(PlaybackStop::ConsoleNotReached, typing->problem); return;
            case ConsoleTyping::Outcome::NoConsole: break;
        }
        if (window != kNoWindow && !console->IsClassicConsoleWindow(window)) {
            if (!guard.Keys(TextAsKeys(text))) {
                guard.Fail(PlaybackStop::ConsoleNotReached,
                           "the keystrokes were not sent (the console's input: " + typing->problem + ")");
            }
            return;
        }
    }
    if (!PutOnClipboardOrType(guard, text)) return;
    if (!guard.Keys("% ep")) guard.Fail(PlaybackStop::ConsoleNotReached, "the keys of the system menu were not sent");
}

class Player {
public:
    Player(Guard& guard, const DefinitionFields& fields, const PlaybackAddress& address, bool allUpperCase)
        : d_(guard),
          f_(fields),
          a_(address),
          speed_(fields.speed),
          upper_(allUpperCase || fields.options.find('1') != std::string::npos) {}

    PlaybackResult Play(int pasteButton, const PlaybackWindow& window) {
        if (f_.options.find('C') != std::string::npos) ClickIntoTarget(window);
        if (f_.options.find('B') != std::string::npos) result_.noClipboardOffer = true;
        ApplyAddressOptions(f_.options, a_);

        const bool second = pasteButton == 2;
        if (d_.TargetIsConsole()) {
            PlayOnOneLine(second);
            return Finish();
        }
        SendOuterKeys(second ? f_.startKeys2 : f_.startKeys1);
        for (const auto& g : f_.groups) {
            if (d_.Stopped()) break;
            PlayCommand(g);
        }
        if (speed_ == kPasteInOneField) PasteInOneProcess();
        if (speed_ == kConsolePaste && !consoleText_.empty()) {
            SendDataToDOS(d_, consoleText_);
            // The user gets the address to paste where it could not be typed.
            if (d_.Stop() == PlaybackStop::ConsoleNotReached) result_.clipboardText = consoleText_;
            d_.Pause(speed_);
        }
        SendOuterKeys(second ? f_.endKeys2 : f_.endKeys1);
        result_.mismatch = d_.ReadBack(receipt_);
        return Finish();
    }

private:
    PlaybackResult Finish() {
        result_.stopped = d_.Stop();
        result_.stopDetail = d_.Detail();
        result_.keysPressed = d_.KeysPressed();
        return result_;
    }

    // Into a console or terminal a line runs as a command once Enter follows it, and the values come
    // from the server: whatever the definition (downloaded, the user's own or the catch-all), the
    // address goes there as text on one line and nothing presses Enter after it; the user reads it
    // and presses Enter. The definition's key strings that type plain text (", ") stay between the
    // values; one that presses any other key stands for a blank: Enter or a line end would run the
    // line, and so would Ctrl+M, Ctrl+J or Ctrl+O in a terminal, where Tab completes and the arrow
    // keys recall earlier commands. The text goes the console's way (SendDataToDOS), or on the
    // clipboard for the user when that is the definition's means.
    void PlayOnOneLine(bool second) {
        std::string line;
        bool blank = false;  // a key string that was no text stands between the values here
        const auto add = [&](const std::string& text) {
            if (text.empty()) return;
            if (blank && !line.empty() && line.back() != ' ' && text.front() != ' ') line += ' ';
            blank = false;
            line += text;
        };
        const auto keys = [&](const std::string& keyString) {
            if (keyString.empty()) return;
            if (const auto text = KeyStringAsPlainText(keyString)) {
                add(*text);
            } else {
                blank = true;
            }
        };
        keys(second ? f_.startKeys2 : f_.startKeys1);
        for (const auto& g : f_.groups) {
            std::string value;
            if (!GroupValue(g, value)) continue;
            keys(g.keysBefore);
            add(OnOneLine(value));
            keys(g.keysAfter);
        }
        keys(second ? f_.endKeys2 : f_.endKeys1);
        if (speed_ == kClipboardForUser) {
            result_.clipboardText = line;
            return;
        }
        if (line.empty()) return;
        SendDataToDOS(d_, line);
        if (d_.Stop() == PlaybackStop::ConsoleNotReached) result_.clipboardText = line;
        d_.Pause(speed_);
    }

    void ClickIntoTarget(const PlaybackWindow& w) {
        if (!w.focusProbeWanted) {
            // On the foreground window's title bar.
            d_.Click(w.windowLeft + 50, w.windowTop + 10, true);
        } else if (speed_ != kConsolePaste) {
            // Into the field the focus probe found, then the pointer out of the way.
            d_.Pause(speed_);
            d_.Click(w.focusLeft + 15, w.focusTop + 8, true);
            d_.Pause(speed_);
            d_.Click(w.focusLeft - 20, w.focusTop, false);
        } else {
            d_.Pause(100);
            d_.Click(w.windowLeft + 15, w.windowTop + 15, true);
            d_.Pause(100);
        }
    }

    // The start and end key strings of the paste button. They act on the target, so the means
    // that hands the address to the user sends none.
    void SendOuterKeys(const std::string& keys) {
        if (keys.empty() || speed_ == kClipboardForUser) return;
        d_.Keys(speed_ == kConsolePaste ? keys : ConvertKeyString(keys));
        d_.DoEvents();
        d_.Pause(speed_);
    }

    // A key string of a group (before or after its field).
    void GroupKeys(const std::string& keys) {
        if (keys.empty()) return;
        switch (speed_) {
            case kClipboardForUser: result_.clipboardText += KeyStringAsText(keys); return;
            case kPasteInOneField: pasteText_ += KeyStringAsText(keys); return;
            case kConsolePaste: consoleText_ += KeyStringAsText(keys); return;
            default: {
                d_.Keys(ConvertKeyString(keys));
                d_.Pause(speed_);
            }
        }
    }

    // The value a group sends (empty for none), in upper case where asked; false for a group that
    // is skipped, its keys and all, because its field is empty.
    bool GroupValue(const DefinitionFields::Group& g, std::string& value) {
        const bool send = !g.sendFlag.empty() && g.sendFlag[0] == '1';
        const std::string* field = FieldOf(a_, g.fieldName);
        value = (send && field) ? *field : std::string();
        if (send && value.empty()) {
            ++result_.blankCount;  // nothing at all for an empty field, not even its keys
            return false;
        }
        if (upper_) value = UpperCaseText(value);
        return true;
    }

    void PlayCommand(const DefinitionFields::Group& g) {
        std::string value;
        if (!GroupValue(g, value)) return;
        GroupKeys(g.keysBefore);
        if (!value.empty()) {
            switch (speed_) {
                case kClipboardForUser: result_.clipboardText += value; break;
                case kPasteInOneField: pasteText_ += value; break;
                case kConsolePaste: consoleText_ += value; break;
                default:
                    if (const WindowId box = d_.TargetEditBox(); box != kNoWindow)
                        receipt_.Typed(box, d_.TextLengthOf(box, receipt_), g.fieldName, value);
                    if (IsEachKey(speed_) || IsClipboardPaste(speed_)) {
                        SendEachKey(d_, value, speed_);
                    } else {
                        d_.Keys(EscapeForSendKeys(value));
                        d_.DoEvents();
                    }
            }
        }
        GroupKeys(g.keysAfter);
    }

    // Paste in one field: the whole address as one text, one paste.
    void PasteInOneProcess() {
        const std::string text = PadOutBlankLines(pasteText_, result_.blankCount);
        if (!text.empty()) PasteWithCtrlV(d_, text, speed_);
    }

    Guard& d_;
    const DefinitionFields& f_;
    PlaybackAddress a_;
    int speed_;
    bool upper_;
    PlaybackResult result_;
    DeliveryReceipt receipt_;
    std::string pasteText_;
    std::string consoleText_;
};

}  // namespace

bool IsAddressFieldName(std::string_view name) {
    return FieldOf(PlaybackAddress{}, name) != nullptr;
}

void ApplyAddressOptions(std::string_view options, PlaybackAddress& a) {
    auto has = [&](char c) { return options.find(c) != std::string_view::npos; };
    if (has('2') && a.line2.empty()) a.line2 = a.line1;
    if (has('3')) Squash({&a.line1, &a.line2, &a.line3, &a.town, &a.county});
    if (has('4')) Squash({&a.line1, &a.line2, &a.line3, &a.town});
    if (has('5')) Squash({&a.company, &a.line1, &a.line2, &a.line3, &a.town, &a.county});
    if (has('6')) Squash({&a.company, &a.line1, &a.line2, &a.line3, &a.town});
}

void MouseClick(Mouse& mouse, int x, int y, bool click) {
    mouse.MoveTo(x, y);
    if (!click) return;
    mouse.LeftDown();
    mouse.LeftUp();
}

void SendEachKey(PlaybackDesktop& desktop, std::string_view text, int speed) {
    Guard guard(desktop, kNoWindow);
    SendEachKey(guard, text, speed);
}

PlaybackResult SendDataToDOS(PlaybackDesktop& desktop, const std::string& text, WindowId target) {
    Guard guard(desktop, target);
    SendDataToDOS(guard, text);
    PlaybackResult result;
    result.stopped = guard.Stop();
    result.stopDetail = guard.Detail();
    result.keysPressed = guard.KeysPressed();
    if (result.stopped == PlaybackStop::ConsoleNotReached) result.clipboardText = text;
    return result;
}

std::string PlaybackStopMessage(PlaybackStop stop) {
    switch (stop) {
        case PlaybackStop::None: return {};
        case PlaybackStop::TimeLimit:
            return "The address was not finished: typing it took longer than " +
                   std::to_string(static_cast<int>(kPlaybackTimeLimitSeconds)) +
                   " seconds, the most one address may take.";
        case PlaybackStop::KeyLimit:
            return "The address was not finished: it needed more than " + std::to_string(kPlaybackKeyLimit) +
                   " key presses, the most one address may take.";
        case PlaybackStop::TargetLeft:
            return "The address was not finished: the window it was typed into is no longer in front.";
        case PlaybackStop::ConsoleNotReached:
            return "The address could not be typed into the console window. It is on the clipboard: paste it "
                   "there yourself.";
    }
    return {};
}

PlaybackResult PlayDefinition(std::string_view definition, int pasteButton, const PlaybackAddress& address,
                              const PlaybackWindow& window, PlaybackDesktop& desktop, bool allUpperCase) {
    const DefinitionFields fields = ReadDefinitionFields(definition);
    Guard guard(desktop, window.target);
    Player player(guard, fields, address, allUpperCase);
    return player.Play(pasteButton, window);
}

}  // namespace kestro
