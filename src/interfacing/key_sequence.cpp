#include "interfacing/key_sequence.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "common/ansi_text.h"
#include "common/text_case.h"
#include "platform/virtual_keys.h"

namespace kestro {

namespace {

// Modifier bits, as in the shift state of a layout's key.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltBit = 4;

struct NamedKey {
    std::uint16_t virtualKey;
    bool extended;
};

// The names a key sequence knows in braces, by their upper-case spelling. Shift, Ctrl, Alt, the
// Windows key and the number pad have no name.
const std::unordered_map<std::string, NamedKey>& KeyNames() {
    static const std::unordered_map<std::string, NamedKey> names = [] {
        std::unordered_map<std::string, NamedKey> m = {
            {"BACKSPACE", {8, false}},    {"BS", {8, false}},          {"BKSP", {8, false}},
            {"BREAK", {19, true}},        {"CAPSLOCK", {20, false}},   {"DELETE", {46, true}},
            {"DEL", {46, true}},          {"DOWN", {40, true}},        {"END", {35, true}},
            {"ENTER", {13, false}},       {"ESC", {27, false}},        {"HELP", {47, false}},
            {"HOME", {36, true}},         {"INS", {45, true}},         {"INSERT", {45, true}},
            {"LEFT", {37, true}},         {"NUMLOCK", {144, true}},    {"PGDN", {34, true}},
            {"PGUP", {33, true}},         {"PAUSE", {19, false}},      {"PRINT", {42, true}},
            {"PRTSC", {44, true}},        {"PRTSCN", {44, true}},      {"PRINTSCRN", {44, true}},
            {"PRINTSCREEN", {44, true}},  {"RIGHT", {39, true}},       {"SCROLLLOCK", {145, false}},
            {"SELECT", {41, false}},      {"TAB", {9, false}},         {"UP", {38, true}},
        };
        for (int f = 1; f <= 16; ++f) {
            m.emplace("F" + std::to_string(f), NamedKey{static_cast<std::uint16_t>(kVkF1 + f - 1), false});
        }
        return m;
    }();
    return names;
}

constexpr std::size_t kLongestKeyName = 11;  // PRINTSCREEN

// A name in braces as ASCII text; nothing when it holds another character (no key name does).
std::optional<std::string> AsciiName(std::u32string_view name) {
    std::string ascii;
    for (char32_t c : name) {
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    return ascii;
}

std::optional<NamedKey> FindKeyName(std::u32string_view name) {
    if (name.empty() || name.size() > kLongestKeyName) return std::nullopt;
    const auto ascii = AsciiName(name);
    if (!ascii) return std::nullopt;
    const auto& names = KeyNames();
    const auto it = names.find(UpperAscii(*ascii));
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// "comma" or "space" in any case: names that a definition's key strings replace before they become
// key sequences, and that no key sequence knows.
bool IsDefinitionOnlyName(std::u32string_view name) {
    const auto ascii = AsciiName(name);
    return ascii && (EqualsAsciiNoCase(*ascii, "comma") || EqualsAsciiNoCase(*ascii, "space"));
}

bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int ModifierBit(char32_t c) {
    switch (c) {
        case '+': return kShiftBit;
        case '^': return kCtrlBit;
        case '%': return kAltBit;
        default: return 0;
    }
}

std::uint16_t ModifierKey(int bit) {
    return bit == kShiftBit ? kVkShift : bit == kCtrlBit ? kVkControl : kVkAlt;
}

// The Windows-1252 code of a character of 0-255, if it has one. The C1 control characters that
// Windows-1252 uses for printable signs have none: the layout can't be asked for them, and they go
// as Unicode characters rather than as the "?" a conversion would make of them.
std::optional<unsigned char> AnsiCode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    std::string utf8;
    AppendUtf8(utf8, c);
    const std::string ansi = Utf8ToAnsi(utf8);
    if (ansi.size() != 1 || ansi[0] == '?') return std::nullopt;
    return static_cast<unsigned char>(ansi[0]);
}

// The count of a braced key: the numeric value at the start of the text (sign, digits, fraction,
// exponent; anything else ends it), rounded to the nearest whole number; below 1 means 1, above
// kMaxKeyCount means kMaxKeyCount.
int BraceCount(std::u32string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double mantissa = 0;
    long exponent = 0;
    bool digits = false;
    auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    for (; isDigit(i); ++i) {
        digits = true;
        if (mantissa < 1e17) mantissa = mantissa * 10 + static_cast<double>(text[i] - '0');
        else ++exponent;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; isDigit(i); ++i) {
            digits = true;
            if (mantissa < 1e17) {
                mantissa = mantissa * 10 + static_cast<double>(text[i] - '0');
                --exponent;
            }
        }
    }
    if (digits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        bool negativeExponent = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) negativeExponent = text[k++] == '-';
        long e = 0;
        for (; isDigit(k); ++k) {
            if (e < 100000) e = e * 10 + static_cast<long>(text[k] - '0');
        }
        exponent += negativeExponent ? -e : e;
    }
    if (negative || mantissa == 0) return 1;
    if (exponent > 10) return kMaxKeyCount;
    const double value = std::nearbyint(mantissa * std::pow(10.0, static_cast<double>(exponent)));
    if (value >= kMaxKeyCount) return kMaxKeyCount;
    if (value < 1) return 1;
    return static_cast<int>(value);
}

// The next occurrence of one character at or after a position. The parser only ever asks from
// positions that grow, so each character of the sequence is looked at once at most and an
// unmatched "(" or "{" in a long sequence costs nothing extra.
class NextOccurrence {
public:
    NextOccurrence(const std::u32string& text, char32_t c) : text_(text), c_(c) {}

    std::size_t From(std::size_t start) {
        if (searched_ && (found_ == std::u32string::npos || found_ >= start)) return found_;
        found_ = text_.find(c_, start);
        searched_ = true;
        return found_;
    }

private:
    const std::u32string& text_;
    char32_t c_;
    bool searched_ = false;
    std::size_t found_ = std::u32string::npos;
};

// A layout without keys, for a parse that only looks for warnings: every character goes as a
// Unicode character, so the layout is never really asked.
class NoKeysLayout : public KeyboardLayout {
public:
    std::int16_t KeyForCharacter(unsigned char) override { return -1; }
    std::uint16_t ScanCode(std::uint16_t) override { return 0; }
    bool CapsLockIsON() override { return false; }
};

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string Quoted(std::u32string_view text) { return "\"" + Utf8(text) + "\""; }

bool IsModifierKey(std::uint16_t virtualKey) {
    return virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkAlt;
}

// What a parse makes of the sequence: its records, or only the count of its key presses.
enum class Making { Records, CountOnly };

class Parser {
public:
    // warnings, when given, collects what KeySequenceWarnings reports.
    Parser(std::u32string text, KeyboardLayout& layout, std::vector<std::string>* warnings = nullptr,
           int mostPresses = kAnyNumberOfPresses, Making making = Making::Records)
        : text_(std::move(text)),
          layout_(layout),
          warnings_(warnings),
          mostPresses_(mostPresses),
          countOnly_(making == Making::CountOnly),
          closeParen_(text_, ')'),
          closeBrace_(text_, '}') {
        keys_.fill(kUnknown);
        scanCodes_.fill(kUnknown);
        capsLock_ = layout_.CapsLockIsON();
        if (!countOnly_) records_.reserve(512);
    }

    // The key presses counted so far (all of them after Run).
    long long Presses() const { return presses_; }

    KeySequenceResult Run() {
        KeySequenceResult result;
        // A modifier as the last character is never inside a group or braces (they would close
        // after it), so it always fails the sequence: without warnings to collect, nothing of the
        // sequence need be made first.
        if (warnings_ == nullptr && !text_.empty() && ModifierBit(text_.back()) != 0) {
            result.error = ModifierLastError();
            return result;
        }
        // A run of modifiers holds for the one item after it. The run is kept on a list rather than
        // handled by recursion, so that no length of "+++..." can exhaust the stack.
        std::vector<int> run;
        while (pos_ < text_.size()) {
            for (int bit; pos_ < text_.size() && (bit = ModifierBit(text_[pos_])) != 0; ++pos_) {
                Add(ModifierKey(bit), 0, 0);
                held_ |= bit;
                run.push_back(bit);
            }
            if (pos_ == text_.size()) {
                result.error = ModifierLastError();
                return result;
            }
            ParseItem();
            if (tooManyPresses_) {
                result.tooManyPresses = true;
                result.error = "the key sequence presses more than " + std::to_string(mostPresses_) + " keys";
                return result;
            }
            for (; !run.empty(); run.pop_back()) {
                Add(ModifierKey(run.back()), 0, kKeyUp);
                held_ &= ~run.back();
            }
        }
        result.ok = true;
        result.records = std::move(records_);
        return result;
    }

private:
    static constexpr std::int32_t kUnknown = -2;

    std::string ModifierLastError() const {
        return std::string("the modifier \"") + static_cast<char>(text_.back()) +
               "\" at the end of the key sequence has no key to act on";
    }

    // One item that is not a modifier, at pos_; leaves pos_ after it.
    void ParseItem() {
        const char32_t c = text_[pos_];
        if (c == '(') {
            const std::size_t close = closeParen_.From(pos_ + 1);
            if (close != std::u32string::npos && close > pos_ + 1) {
                for (std::size_t k = pos_ + 1; k < close && !tooManyPresses_; ++k) TypeCharacter(text_[k], true, 1);
                pos_ = close + 1;
                return;
            }
            if (close == pos_ + 1) {
                Warn("\"()\" at character " + std::to_string(pos_ + 1) + " is an empty group; it types \")\"");
                emptyGroupClose_ = close;
            } else {
                Warn("\"(\" at character " + std::to_string(pos_ + 1) + " has no \")\" after it; it is skipped");
            }
        } else if (c == '{') {
            // The search starts one character further on, so that "{}}" types "}".
            const std::size_t close = closeBrace_.From(pos_ + 2);
            if (close != std::u32string::npos) {
                TypeBraced(std::u32string_view(text_).substr(pos_ + 1, close - pos_ - 1));
                pos_ = close + 1;
                return;
            }
            Warn("\"{\" at character " + std::to_string(pos_ + 1) + " has no \"}\" after it; it is skipped");
        } else {
            if ((c == ')' && pos_ != emptyGroupClose_) || c == '}') {
                Warn(Quoted(std::u32string_view(&text_[pos_], 1)) + " at character " + std::to_string(pos_ + 1) +
                     " closes nothing; it types " + Quoted(std::u32string_view(&text_[pos_], 1)));
            }
            TypeCharacter(c, true, 1);
        }
        ++pos_;  // the character itself, or an unmatched "(" or "{", which is skipped
    }

    // The text between braces: a key name or a character, then, after a blank, a count.
    void TypeBraced(std::u32string_view text) {
        const std::size_t blank = text.find(' ');
        int count = 1;
        if (blank != std::u32string_view::npos) {
            std::u32string_view second = text.substr(blank + 1);
            second = second.substr(0, second.find(' '));
            count = BraceCount(second);
        }
        const std::u32string_view name = text.substr(0, blank);
        if (const auto key = FindKeyName(name)) {
            Repeat(count, [&] { Press(key->virtualKey, 0, key->extended); });
        } else {
            if (name.size() != 1) {
                Warn("{" + Utf8(text) + "} is not a key name; it types " + Quoted(text.substr(0, 1)) +
                     (count > 1 ? " " + std::to_string(count) + " times" : std::string()) +
                     (IsDefinitionOnlyName(text) ? " ({comma} and {space} are known only in the key strings"
                                                   " of a definition)"
                                                 : ""));
            }
            TypeCharacter(text[0], false, count);
        }
    }

    void Warn(std::string text) {
        if (warnings_) warnings_->push_back(std::move(text));
    }

    // A character typed `count` times. A plain character (not from braces) obeys the Caps Lock rule,
    // and "~" is Enter.
    void TypeCharacter(char32_t c, bool plain, int count) {
        if (plain && c == '~') {
            Repeat(count, [&] { Press(kVkReturn, 0, false); });
            return;
        }
        const std::int32_t key = KeyFor(c);
        if (key < 0) {
            Repeat(count, [&] { AddUnicode(c); });
            return;
        }
        const auto virtualKey = static_cast<std::uint16_t>(key & 0xFF);
        int shiftState = (key >> 8) & 0xFF;
        // With Caps Lock on, a letter's Shift is turned round so that it arrives in the case asked for.
        if (plain && capsLock_ && IsAsciiLetter(c)) shiftState ^= kShiftBit;
        Repeat(count, [&] { Press(virtualKey, shiftState, false); });
    }

    // One press (or Unicode character) made `count` times. A parse that only counts makes it once
    // and multiplies; either way it ends once the presses go past the bound.
    template <class MakeOne>
    void Repeat(int count, MakeOne makeOne) {
        for (int n = 0; n < count && !tooManyPresses_; ++n) {
            const long long before = presses_;
            makeOne();
            if (countOnly_) {
                presses_ += (presses_ - before) * (count - 1 - n);
                tooManyPresses_ = presses_ > mostPresses_;
                return;
            }
        }
    }

    // The layout's key for a character (VkKeyScan form), or -1 when it has to go as a Unicode
    // character: above 255, without a Windows-1252 code, or with no key on the layout.
    std::int32_t KeyFor(char32_t c) {
        if (c > 0xFF) return -1;
        std::int32_t& key = keys_[c];
        if (key == kUnknown) {
            const auto code = AnsiCode(c);
            key = code ? layout_.KeyForCharacter(*code) : -1;
            if (key != -1) key &= 0xFFFF;
        }
        return key;
    }

    std::uint16_t ScanCode(std::uint16_t virtualKey) {
        std::int32_t& scan = scanCodes_[virtualKey & 0xFF];
        if (scan == kUnknown) scan = layout_.ScanCode(virtualKey);
        return static_cast<std::uint16_t>(scan);
    }

    // One key press with the modifiers the layout asks for. A modifier already held by "+", "^" or
    // "%" is neither pressed nor released again, so that it stays held for the rest of the item.
    // Ctrl and Alt are held each on its own bit: Ctrl alone for a control character such as a line
    // feed (Ctrl+Enter), both together for a character on the AltGr layer.
    void Press(std::uint16_t virtualKey, int shiftState, bool extended) {
        const bool shift = (shiftState & kShiftBit) && !(held_ & kShiftBit);
        const bool ctrl = (shiftState & kCtrlBit) && !(held_ & kCtrlBit);
        const bool alt = (shiftState & kAltBit) && !(held_ & kAltBit);
        if (shift) Add(kVkShift, 0, 0);
        if (ctrl) Add(kVkControl, 0, 0);
        if (alt) Add(kVkAlt, 0, 0);
        Add(virtualKey, 0, extended ? kKeyExtended : 0);
        // The extended flag goes with the key down only.
        Add(virtualKey, ScanCode(virtualKey), kKeyUp);
        if (ctrl) Add(kVkControl, 0, kKeyUp);
        if (alt) Add(kVkAlt, 0, kKeyUp);
        if (shift) Add(kVkShift, 0, kKeyUp);
    }

    // A character as a Unicode down and up; one beyond the 16 bits of a record goes as its two
    // UTF-16 surrogates, each a down and an up.
    void AddUnicode(char32_t c) {
        if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            AddUnicode(0xD800 + (v >> 10));
            AddUnicode(0xDC00 + (v & 0x3FF));
            return;
        }
        Add(0, static_cast<std::uint16_t>(c), kKeyUnicode);
        Add(0, static_cast<std::uint16_t>(c), kKeyUnicode | kKeyUp);
    }

    void Add(std::uint16_t virtualKey, std::uint16_t scanCode, std::uint32_t flags) {
        if ((flags & kKeyUp) == 0 && !IsModifierKey(virtualKey) && ++presses_ > mostPresses_) tooManyPresses_ = true;
        if (!countOnly_) records_.push_back(KeyRecord{virtualKey, scanCode, flags});
    }

    const std::u32string text_;
    KeyboardLayout& layout_;
    std::vector<std::string>* warnings_;
    const int mostPresses_;
    const bool countOnly_;
    long long presses_ = 0;
    bool tooManyPresses_ = false;
    // The ")" of an empty group "()", already warned of with its "(".
    std::size_t emptyGroupClose_ = std::u32string::npos;
    NextOccurrence closeParen_;
    NextOccurrence closeBrace_;
    std::size_t pos_ = 0;
    int held_ = 0;
    bool capsLock_ = false;
    std::array<std::int32_t, 256> keys_{};
    std::array<std::int32_t, 256> scanCodes_{};
    std::vector<KeyRecord> records_;
};

}  // namespace

KeySequenceResult ParseKeySequence(std::string_view keys, KeyboardLayout& layout, int mostPresses) {
    const std::vector<char32_t> codePoints = Utf8CodePoints(keys);
    return Parser(std::u32string(codePoints.begin(), codePoints.end()), layout, nullptr, mostPresses).Run();
}

std::vector<std::string> KeySequenceWarnings(std::string_view keys) {
    const std::vector<char32_t> codePoints = Utf8CodePoints(keys);
    NoKeysLayout layout;
    std::vector<std::string> warnings;
    Parser(std::u32string(codePoints.begin(), codePoints.end()), layout, &warnings, kAnyNumberOfPresses,
           Making::CountOnly)
        .Run();
    return warnings;
}

int KeyPressCount(std::string_view keys) {
    const std::vector<char32_t> codePoints = Utf8CodePoints(keys);
    NoKeysLayout layout;
    Parser parser(std::u32string(codePoints.begin(), codePoints.end()), layout, nullptr, kAnyNumberOfPresses,
                  Making::CountOnly);
    const KeySequenceResult parsed = parser.Run();
    if (parsed.tooManyPresses) return kAnyNumberOfPresses;
    return parsed.ok ? static_cast<int>(parser.Presses()) : 0;
}

std::string FormatKeyRecords(const std::vector<KeyRecord>& records) {
    std::string out;
    out.reserve(records.size() * 10);
    for (const KeyRecord& r : records) {
        out += std::to_string(r.virtualKey);
        out += ' ';
        out += std::to_string(r.scanCode);
        out += ' ';
        out += std::to_string(r.flags);
        out += '\n';
    }
    return out;
}

}  // namespace kestro
