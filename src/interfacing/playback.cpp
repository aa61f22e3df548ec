#include "interfacing/playback.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/text_utils.h"
#include "interfacing/definition_fields.h"
#include "interfacing/key_strings.h"
#include "interfacing/text_case.h"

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

// A pause of the given milliseconds, held to kMaxPauseMs; none for 0 or less.
void Pause(PlaybackDesktop& desktop, double ms) {
    if (ms <= 0) return;
    desktop.clock.Sleep(std::min(ms, kMaxPauseMs) / 1000.0);
}

// Hands a key sequence to the keystroke synthesiser; an empty one is not sent.
void Keys(PlaybackDesktop& desktop, const std::string& sequence) {
    if (!sequence.empty() && desktop.sendKeys) desktop.sendKeys(sequence);
}

void DoEvents(PlaybackDesktop& desktop) {
    if (desktop.doEvents) desktop.doEvents();
}

// Puts the text on the clipboard for a paste. When the clipboard can't be written (another program
// holds it open), the paste would deliver whatever the clipboard held before; the text is typed
// instead, and false tells the caller not to paste.
bool PutOnClipboardOrType(PlaybackDesktop& desktop, const std::string& text) {
    desktop.clipboard.Clear();
    if (desktop.clipboard.SetText(text)) return true;
    if (desktop.sendKeys) desktop.sendKeys(TextAsKeys(text));
    DoEvents(desktop);
    return false;
}

// The clipboard paste: the text on the clipboard, a third of the time base, then Ctrl+V.
void PasteWithCtrlV(PlaybackDesktop& desktop, const std::string& text, int speed) {
    if (!PutOnClipboardOrType(desktop, text)) return;
    DoEvents(desktop);
    Pause(desktop, speed / 3.0);
    Keys(desktop, "^v");
    DoEvents(desktop);
}

class Player {
public:
    Player(PlaybackDesktop& desktop, const DefinitionFields& fields, const PlaybackAddress& address)
        : d_(desktop),
          f_(fields),
          a_(address),
          speed_(fields.speed),
          upper_(fields.options.find('1') != std::string::npos) {}

    PlaybackResult Play(int pasteButton, const PlaybackWindow& window) {
        if (f_.options.find('C') != std::string::npos) ClickIntoTarget(window);
        if (f_.options.find('B') != std::string::npos) result_.noClipboardOffer = true;
        ApplyAddressOptions(f_.options, a_);

        const bool second = pasteButton == 2;
        SendOuterKeys(second ? f_.startKeys2 : f_.startKeys1);
        for (const auto& g : f_.groups) PlayCommand(g);
        if (speed_ == kPasteInOneField) PasteInOneProcess();
        if (speed_ == kConsolePaste && !consoleText_.empty()) {
            SendDataToDOS(d_, consoleText_);
            Pause(d_, speed_);
        }
        SendOuterKeys(second ? f_.endKeys2 : f_.endKeys1);
        return result_;
    }

private:
    void ClickIntoTarget(const PlaybackWindow& w) {
        if (!w.focusProbeWanted) {
            // On the foreground window's title bar.
            MouseClick(d_.mouse, w.windowLeft + 50, w.windowTop + 10, true);
        } else if (speed_ != kConsolePaste) {
            // Into the field the focus probe found, then the pointer out of the way.
            Pause(d_, speed_);
            MouseClick(d_.mouse, w.focusLeft + 15, w.focusTop + 8, true);
            Pause(d_, speed_);
            MouseClick(d_.mouse, w.focusLeft - 20, w.focusTop, false);
        } else {
            Pause(d_, 100);
            MouseClick(d_.mouse, w.windowLeft + 15, w.windowTop + 15, true);
            Pause(d_, 100);
        }
    }

    // The start and end key strings of the paste button. They act on the target, so the means
    // that hands the address to the user sends none.
    void SendOuterKeys(const std::string& keys) {
        if (keys.empty() || speed_ == kClipboardForUser) return;
        Keys(d_, speed_ == kConsolePaste ? keys : ConvertKeyString(keys));
        DoEvents(d_);
        Pause(d_, speed_);
    }

    // A key string of a group (before or after its field).
    void GroupKeys(const std::string& keys) {
        if (keys.empty()) return;
        switch (speed_) {
            case kClipboardForUser: result_.clipboardText += KeyStringAsText(keys); return;
            case kPasteInOneField: pasteText_ += KeyStringAsText(keys); return;
            case kConsolePaste: consoleText_ += KeyStringAsText(keys); return;
            default: {
                Keys(d_, ConvertKeyString(keys));
                Pause(d_, speed_);
            }
        }
    }

    void PlayCommand(const DefinitionFields::Group& g) {
        const bool send = !g.sendFlag.empty() && g.sendFlag[0] == '1';
        const std::string* field = FieldOf(a_, g.fieldName);
        std::string value = (send && field) ? *field : std::string();
        if (send && value.empty()) {
            ++result_.blankCount;  // nothing at all for an empty field, not even its keys
            return;
        }
        if (upper_) value = UpperCaseText(value);
        GroupKeys(g.keysBefore);
        if (!value.empty()) {
            switch (speed_) {
                case kClipboardForUser: result_.clipboardText += value; break;
                case kPasteInOneField: pasteText_ += value; break;
                case kConsolePaste: consoleText_ += value; break;
                default:
                    if (IsEachKey(speed_) || IsClipboardPaste(speed_)) {
                        SendEachKey(d_, value, speed_);
                    } else {
                        Keys(d_, EscapeForSendKeys(value));
                        DoEvents(d_);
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

    PlaybackDesktop& d_;
    const DefinitionFields& f_;
    PlaybackAddress a_;
    int speed_;
    bool upper_;
    PlaybackResult result_;
    std::string pasteText_;
    std::string consoleText_;
};

}  // namespace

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
    if (IsClipboardPaste(speed)) {
        PasteWithCtrlV(desktop, std::string(text), speed);
        return;
    }
    // One key sequence per character (a whole UTF-8 character, never a part of one).
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 1;
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
        Keys(desktop, EscapeForSendKeys(text.substr(i, len)));
        DoEvents(desktop);
        Pause(desktop, speed / 3.0);
        i += len;
    }
}

void SendDataToDOS(PlaybackDesktop& desktop, const std::string& text) {
    if (!PutOnClipboardOrType(desktop, text)) return;
    // Alt+Space opens the console window's system menu; E is Edit, P is Paste.
    Keys(desktop, "% ep");
}

PlaybackResult PlayDefinition(std::string_view definition, int pasteButton, const PlaybackAddress& address,
                              const PlaybackWindow& window, PlaybackDesktop& desktop) {
    const DefinitionFields fields = ReadDefinitionFields(definition);
    Player player(desktop, fields, address);
    return player.Play(pasteButton, window);
}

}  // namespace kestro
