#include "interfacing/downloaded_definitions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/ansi_text.h"
#include "common/tags.h"
#include "common/window_information.h"
#include "interfacing/control_keys_layout.h"
#include "interfacing/definition_fields.h"
#include "interfacing/interface_defs.h"
#include "interfacing/key_sequence.h"
#include "interfacing/key_strings.h"
#include "interfacing/playback.h"
#include "common/text_case.h"
#include "platform/virtual_keys.h"

namespace kestro {

namespace {

// The fewest letters or digits the text of a first window condition holds.
constexpr int kFewestConditionLetters = 3;

// The speed value of the console paste means.
constexpr int kConsolePaste = 5;

// ---- Windows that name no application, and console windows ----------------------------------------

// What the program's own windows are called in the running applications.
constexpr const char* kOwnWindowTitle = "DESKTOP KESTRO POSTCODE LOOKUP";

// Titles that name no application. Fixed rather than drawn at random, so that a set is accepted or
// refused the same way every time: everyday words holding the commonest letter triples of English
// titles, and digits.
const char* const kNeutralTitles[] = {
    "",
    "UNTITLED",
    "THERE WERE THINGS THAT HAVE BEEN GOING ON AND ON, WHICH IS NOT ALL THAT INTERESTING - 0123456789",
};

// The window texts of a window whose controls all show the title, written as the window
// description writes them, with its own marks: a captioned child (the child title) holding a
// control, and the focus probe's "zxz" typed into another.
void FillWindowTexts(WindowInformation& w, const std::string& title) {
    const std::string crLf = "\r\n";
    w.ChildTitle = title;
    w.FirstWindowText = "   " + std::string("    <WIN_") + title + ">  " + crLf;
    w.ChildText.clear();
    for (const std::string& text : {title, std::string("ZXZ")}) {
        if (text.empty()) continue;
        w.FirstWindowText += "      " + std::string("    <WIN_") + text + ">  " + crLf;
        if (text == "ZXZ") w.FirstWindowText += "FOCUS" + crLf;
        w.ChildText += "      " + std::string("    <WIN_") + text + ">" + crLf + "      </WIN_" + text + ">" + crLf;
    }
}

const std::vector<WindowInformation>& NeutralWindows() {
    static const std::vector<WindowInformation> neutral = [] {
        std::vector<WindowInformation> windows;
        for (const char* title : kNeutralTitles) {
            const std::string app = std::string(":APP 1:") + title;
            const std::string appsVariants[] = {"", app, app + ":APP 2::APP 3:", app + ":APP 2:" + kOwnWindowTitle};
            for (const std::string& apps : appsVariants) {
                for (bool filled : {false, true}) {
                    WindowInformation w;
                    w.ForegroundTitle = title;
                    w.RunningApps = apps;
                    if (filled) FillWindowTexts(w, title);
                    windows.push_back(std::move(w));
                }
            }
        }
        return windows;
    }();
    return neutral;
}

// The titles a console window shows, as the window description leaves them (upper case). A console
// has no child windows.
const char* const kConsoleTitles[] = {
    "C:\\WINDOWS\\SYSTEM32\\CMD.EXE",
    "ADMINISTRATOR: C:\\WINDOWS\\SYSTEM32\\CMD.EXE",
    "COMMAND PROMPT",
    "ADMINISTRATOR: COMMAND PROMPT",
    "C:\\WINDOWS\\SYSTEM32\\COMMAND.COM",
    "MS-DOS PROMPT",
    "WINDOWS POWERSHELL",
    "ADMINISTRATOR: WINDOWS POWERSHELL",
    "C:\\WINDOWS\\SYSTEM32\\WINDOWSPOWERSHELL\\V1.0\\POWERSHELL.EXE",
    "C:\\PROGRAM FILES\\POWERSHELL\\7\\PWSH.EXE",
};

// Words that, in a condition, name a console window or a command interpreter.
const char* const kConsoleWords[] = {"CMD",     "COMMAND", "POWERSHELL", "PWSH",  "CONSOLE",
                                     "PROMPT",  "TERMINAL", "CONHOST",   "MS-DOS"};

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

// True when the window definition is written for a console window: it holds for one, or one of its
// conditions names one (a condition that a console must NOT match excepted).
bool NamesAConsole(std::string_view windowDef) {
    for (const char* title : kConsoleTitles) {
        WindowInformation w;
        w.ForegroundTitle = title;
        w.RunningApps = std::string(":APP 1:") + title;
        if (WindowDefinitionHolds(windowDef, w)) return true;
    }
    const auto conditions = SplitAtCommas(windowDef);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        std::string text(conditions[i]);
        if (i == 0) {
            text = text.empty() ? text : text.substr(1);
        } else {
            std::string keyword;
            InterfaceDefClass::GetCommandAndParm(conditions[i], keyword, text);
            if (UpperCaseText(keyword) == "FC_NOT_MC=") continue;
        }
        const std::string upper = UpperCaseText(text);
        for (const char* word : kConsoleWords) {
            if (upper.find(word) != std::string::npos) return true;
        }
    }
    return false;
}

// ---- Key strings -------------------------------------------------------------------------------

// What a key string does, one step per key or character, as far as the check tells them apart.
enum class KeyStep {
    Character,  // a character of the definition's own
    Enter,
    Move,  // a key that moves between fields
};

// A key string's steps as the checks need them, in a few numbers whatever its length: whether it
// presses Enter, and the rows of characters it types (the first and last run on into the key
// strings around it).
struct KeyReading {
    std::string problem;  // what the key string may not do; empty when nothing
    int presses = 0;      // keys pressed (the text means press none)
    bool enter = false;
    bool onlyCharacters = true;  // no Enter or move between its characters
    int leadingRow = 0;          // characters before its first Enter or move (all of them when none)
    int longestInnerRow = 0;     // the longest row between two Enters or moves
    int trailingRow = 0;         // characters after its last Enter or move

    void Add(KeyStep step) {
        if (step == KeyStep::Character) {
            ++row_;
            return;
        }
        if (onlyCharacters) leadingRow = row_;
        else longestInnerRow = std::max(longestInnerRow, row_);
        onlyCharacters = false;
        enter = enter || step == KeyStep::Enter;
        row_ = 0;
    }
    void Finish() {
        if (onlyCharacters) leadingRow = row_;
        else trailingRow = row_;
    }

private:
    int row_ = 0;
};

bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::string CodeText(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::string KeyName(std::uint16_t vk) {
    switch (vk) {
        case 8: return "Backspace";
        case kVkTab: return "Tab";
        case kVkReturn: return "Enter";
        case 19: return "Pause";
        case 20: return "Caps Lock";
        case kVkEscape: return "Esc";
        case 33: return "Page Up";
        case 34: return "Page Down";
        case 35: return "End";
        case 36: return "Home";
        case 37: return "Left";
        case 38: return "Up";
        case 39: return "Right";
        case 40: return "Down";
        case 41: return "Select";
        case 42: return "Print";
        case 44: return "Print Screen";
        case 45: return "Insert";
        case 46: return "Delete";
        case 47: return "Help";
        case 144: return "Num Lock";
        case 145: return "Scroll Lock";
        default: break;
    }
    if (vk >= 112 && vk <= 127) return "F" + std::to_string(vk - 111);
    return "the key with code " + std::to_string(vk);
}

bool IsFieldMoveKey(std::uint16_t vk) {
    // Page Up, Page Down, End, Home and the four arrows (33 to 40), and Tab.
    return vk == kVkTab || (vk >= 33 && vk <= 40);
}

struct HeldModifiers {
    int shift = 0, ctrl = 0, alt = 0;  // presses held ("^^x" holds Ctrl twice)

    std::string Prefix() const {
        return std::string(ctrl > 0 ? "Ctrl+" : "") + (alt > 0 ? "Alt+" : "") + (shift > 0 ? "Shift+" : "");
    }
};

// A key string as the keystroke means send it, converted as the playback converts it. ("{comma}"
// and "{space}" are converted before sending except for the console means' outer keys, which go
// as written; either way each is one character of the definition's own, so one reading serves.)
// It is read no further than mostPresses key presses: more is refused.
KeyReading ReadAsKeys(std::string_view keyString, int mostPresses) {
    KeyReading reading;
    ControlKeysLayout layout;
    const KeySequenceResult parsed = ParseKeySequence(ConvertKeyString(keyString), layout, mostPresses);
    if (parsed.tooManyPresses) {
        reading.problem = "takes the key presses of the definition past " + std::to_string(kPlaybackKeyLimit) +
                          ", more than a playback sends";
        return reading;
    }
    if (!parsed.ok) {
        reading.problem = "is no key sequence: " + parsed.error;
        return reading;
    }
    HeldModifiers held;
    auto hold = [](int& count, bool down) { count = down ? count + 1 : std::max(count - 1, 0); };
    for (std::size_t i = 0; i < parsed.records.size(); ++i) {
        const KeyRecord& r = parsed.records[i];
        const bool down = (r.flags & kKeyUp) == 0;
        if (r.flags & kKeyUnicode) {
            if (!down) continue;
            char32_t c = r.scanCode;
            // A character beyond 16 bits comes as two surrogate records: one character.
            if (c >= 0xD800 && c <= 0xDBFF && i + 2 < parsed.records.size()) {
                const char32_t low = parsed.records[i + 2].scanCode;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            if (IsControlCharacter(c)) {
                reading.problem = "types the control character " + CodeText(c);
                return reading;
            }
            if (held.ctrl > 0 || held.alt > 0) {
                std::string name;
                AppendUtf8(name, c);
                reading.problem = "presses " + held.Prefix() + UpperCaseText(name);
                return reading;
            }
            reading.Add(KeyStep::Character);
            ++reading.presses;
            continue;
        }
        switch (r.virtualKey) {
            case kVkShift: hold(held.shift, down); continue;
            case kVkControl:
            case kVkAlt: {
                const bool ctrl = r.virtualKey == kVkControl;
                int& count = ctrl ? held.ctrl : held.alt;
                hold(count, down);
                // Any key pressed while Ctrl or Alt is held is refused below, so a release that gets
                // here lets go of a modifier pressed alone ("%(" or "^{}"): Alt alone opens the menu
                // bar of most windows, where the characters typed next choose menu commands, and Ctrl
                // or Alt with Shift switches the keyboard layout.
                if (!down && count == 0) {
                    reading.problem = std::string("presses ") + (ctrl ? "Ctrl" : "Alt") + " with no key";
                    return reading;
                }
                continue;
            }
            case kVkLeftWindows:
            case kVkRightWindows: reading.problem = "presses the Windows key"; return reading;
            default: break;
        }
        if (!down) continue;
        const bool ctrlOrAlt = held.ctrl > 0 || held.alt > 0;
        if (r.virtualKey == kVkReturn && !ctrlOrAlt && held.shift == 0) {
            reading.Add(KeyStep::Enter);
        } else if (r.virtualKey == kVkTab && !ctrlOrAlt) {
            reading.Add(KeyStep::Move);  // Shift+Tab moves back
        } else if (IsFieldMoveKey(r.virtualKey) && !ctrlOrAlt && held.shift == 0) {
            reading.Add(KeyStep::Move);
        } else {
            reading.problem = "presses " + held.Prefix() + KeyName(r.virtualKey);
            return reading;
        }
        ++reading.presses;
    }
    reading.Finish();
    return reading;
}

// A key string as the text means put it into the text they paste: line ends are Enter, a TAB
// moves on, everything else is a character.
KeyReading ReadAsText(std::string_view keyString) {
    KeyReading reading;
    const std::vector<char32_t> text = Utf8CodePoints(KeyStringAsText(keyString));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            reading.Add(KeyStep::Enter);
        } else if (c == '\t') {
            reading.Add(KeyStep::Move);
        } else if (IsControlCharacter(c)) {
            reading.problem = "types the control character " + CodeText(c);
            return reading;
        } else {
            reading.Add(KeyStep::Character);
        }
    }
    reading.Finish();
    return reading;
}

// Counts the definition's own characters typed in a row through one playback. An address value
// ends a row; a group whose field may be empty is skipped whole when it is, so the row then runs
// on from the keys before it into the keys after it: the count keeps the longer of the two ways.
class RowCounter {
public:
    void Keys(const KeyReading& reading, const std::string& keyString) {
        row_ += reading.leadingRow;
        Reach(row_, keyString);
        if (reading.onlyCharacters) return;
        Reach(reading.longestInnerRow, keyString);
        row_ = reading.trailingRow;
        Reach(row_, keyString);
    }
    void Value() { row_ = 0; }

    int Row() const { return row_; }
    void SetRow(int row) { row_ = row; }
    int Longest() const { return longest_; }
    const std::string& LongestAt() const { return longestAt_; }

private:
    void Reach(int row, const std::string& keyString) {
        if (row <= longest_) return;
        longest_ = row;
        longestAt_ = keyString;
    }

    int row_ = 0;
    int longest_ = 0;
    std::string longestAt_;
};

struct KeyString {
    const std::string* text;
    bool asText;  // the group keys of the text means
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The key-string problems of a definition: a key it may not press, a row of characters of its own,
// Enter in a console. Empty when none.
std::string KeyStringsProblem(const DefinitionFields& f, bool console) {
    const bool textMeans = GroupKeysAreText(f.speed);
    struct Read {
        KeyString key;
        KeyReading reading;
    };
    // The key strings of a definition together press no more keys than one playback sends
    // (kPlaybackKeyLimit), so reading them all takes no more than that many presses whatever the
    // size of the definition; the playback would stop before the keys beyond.
    // After the first key string that may not be used the rest are not read: it is reported.
    int pressesLeft = kPlaybackKeyLimit;
    bool refused = false;
    auto read = [&](const std::string& keys, bool asText) {
        Read r{{&keys, asText}, {}};
        if (refused) return r;
        r.reading = asText ? ReadAsText(keys) : ReadAsKeys(keys, pressesLeft);
        pressesLeft -= r.reading.presses;
        refused = !r.reading.problem.empty();
        return r;
    };
    std::vector<Read> outer = {read(f.startKeys1, false), read(f.endKeys1, false), read(f.startKeys2, false),
                               read(f.endKeys2, false)};
    struct GroupRead {
        Read before, after;
        bool typesField;   // a value between the keys, or nothing at all when the field is empty
        bool neverPlayed;  // a field to send that the playback doesn't know: skipped every time
    };
    std::vector<GroupRead> groups;
    for (const auto& g : f.groups) {
        const bool send = !g.sendFlag.empty() && g.sendFlag[0] == '1';
        const bool known = IsAddressFieldName(g.fieldName);
        groups.push_back({read(g.keysBefore, textMeans), read(g.keysAfter, textMeans), send && known, send && !known});
    }

    std::vector<const Read*> all;
    for (const Read& r : outer) all.push_back(&r);
    for (const GroupRead& g : groups) {
        all.push_back(&g.before);
        all.push_back(&g.after);
    }
    for (const Read* r : all) {
        if (!r->reading.problem.empty()) return "its key string " + Quoted(*r->key.text) + " " + r->reading.problem;
    }
    if (console) {
        for (const Read* r : all) {
            if (r->reading.enter) {
                return "its key string " + Quoted(*r->key.text) +
                       " presses Enter in a console window, where it would run what the server sent";
            }
        }
    }

    // One playback per paste button: its start keys, the groups, its end keys.
    RowCounter rows;
    for (int button = 0; button < 2; ++button) {
        rows.Value();
        rows.Keys(outer[button * 2].reading, *outer[button * 2].key.text);
        for (const GroupRead& g : groups) {
            if (g.neverPlayed) continue;
            const int before = rows.Row();
            rows.Keys(g.before.reading, *g.before.key.text);
            if (g.typesField) rows.Value();
            rows.Keys(g.after.reading, *g.after.key.text);
            if (g.typesField) rows.SetRow(std::max(rows.Row(), before));
        }
        rows.Keys(outer[button * 2 + 1].reading, *outer[button * 2 + 1].key.text);
    }
    if (rows.Longest() > kMostOwnCharactersInARow) {
        return "its key strings type " + std::to_string(rows.Longest()) +
               " characters of their own in a row (at most " + std::to_string(kMostOwnCharactersInARow) +
               "), the last of them in " + Quoted(rows.LongestAt());
    }
    return {};
}

int LettersAndDigits(std::string_view text) {
    int count = 0;
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) ++count;
    }
    return count;
}

// The further conditions that ask for a text to be there. "FC_NOT_MC=" asks for one to be absent,
// and an unknown keyword always holds.
bool IsPositiveKeyword(const std::string& upperKeyword) {
    for (const char* k : {"FC_MC=", "FC_ST=", "CW_MC=", "CW_ST=", "FC_TEXT=", "WN_MC="}) {
        if (upperKeyword == k) return true;
    }
    return false;
}

std::string FewLettersProblem(const char* which, std::string_view condition) {
    return "its " + std::string(which) + " \"" + std::string(condition) + "\" holds fewer than " +
           std::to_string(kFewestConditionLetters) + " letters or digits";
}

}  // namespace

std::string WindowDefinitionProblem(std::string_view windowDef) {
    const std::vector<std::string_view> conditions = SplitAtCommas(windowDef);
    const std::string_view first = conditions.front();
    const std::string_view text = first.empty() ? first : first.substr(1);  // after the operator
    if (LettersAndDigits(text) < kFewestConditionLetters) return FewLettersProblem("first window condition", first);
    // A condition that must be there has to name the application with words of its own, not a
    // blank or a sign that any title may hold.
    for (std::size_t i = 1; i < conditions.size(); ++i) {
        std::string keyword, parm;
        InterfaceDefClass::GetCommandAndParm(conditions[i], keyword, parm);
        if (IsPositiveKeyword(UpperCaseText(keyword)) && LettersAndDigits(parm) < kFewestConditionLetters)
            return FewLettersProblem("window condition", conditions[i]);
    }
    return NamelessWindowProblem(windowDef);
}

std::string NamelessWindowProblem(std::string_view windowDef) {
    // Only what a window must show narrows the windows it holds for. A condition that a window must
    // not show is left out of the test: a window that names no application can have one of a
    // thousand titles, not just those tried here.
    const std::vector<std::string_view> conditions = SplitAtCommas(windowDef);
    std::string positive(conditions.front());
    for (std::size_t i = 1; i < conditions.size(); ++i) {
        std::string keyword, parm;
        InterfaceDefClass::GetCommandAndParm(conditions[i], keyword, parm);
        if (UpperCaseText(keyword) == "FC_NOT_MC=") continue;
        positive += ',';
        positive += conditions[i];
    }
    for (const WindowInformation& w : NeutralWindows()) {
        if (WindowDefinitionHolds(positive, w)) {
            return "its window definition \"" + std::string(windowDef) + "\" holds" +
                   (WindowDefinitionHolds(windowDef, w) ? "" : ", its FC_NOT_MC= conditions apart,") +
                   " for a window that names no application (title \"" + w.ForegroundTitle +
                   "\", running applications \"" + w.RunningApps + "\")";
        }
    }
    return {};
}

std::string DownloadedDefinitionProblem(std::string_view windowDef, std::string_view def) {
    if (def.empty()) return {};
    const std::string windowProblem = WindowDefinitionProblem(windowDef);
    if (!windowProblem.empty()) return windowProblem;
    const DefinitionFields fields = ReadDefinitionFields(def);
    return KeyStringsProblem(fields, fields.speed == kConsolePaste || NamesAConsole(windowDef));
}

std::vector<std::string> DownloadedDefinitionsProblems(std::string_view text) {
    std::vector<std::string> problems;
    if (text.size() > kMostDefinitionsSetBytes) {
        problems.push_back("the set is " + std::to_string(text.size()) + " bytes long, more than the " +
                           std::to_string(kMostDefinitionsSetBytes) + " a set of definitions may take");
        return problems;
    }
    const std::string data = GetBetweenTags("<DefData>", text, "</DefData>");
    for (const DefinitionRecord& r :
         ReadDefinitionRecords(data, static_cast<std::size_t>(kDefinitionSlots - kUserSlots))) {
        const std::string problem = DownloadedDefinitionProblem(r.windowDef, r.def);
        if (!problem.empty()) problems.push_back("definition " + r.id + " (" + r.desc + "): " + problem);
    }
    return problems;
}

std::string DownloadedDefinitionsProblem(std::string_view text) {
    const std::vector<std::string> problems = DownloadedDefinitionsProblems(text);
    return problems.empty() ? std::string() : problems.front();
}

}  // namespace kestro
