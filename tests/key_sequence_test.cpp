/*
 * Checks the key-sequence grammar by parsing text against a keyboard layout and comparing the
 * formatted records with ones built by the Keys helper, so each expectation reads as downs,
 * presses and ups. Most grammar cases go through Parsed and RunCases, which label a mismatch with
 * the case's name. Other tests call ParseKeySequence directly to check the modifier failure,
 * warnings, the count cap, a press bound, KeyPressCount and speed on long input. A randomized test
 * checks the shape of the records for any input. The SendKeys tests check that one sequence
 * reaches the input as a single batch, or that nothing is sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "interfacing/key_sequence.h"
#include "interfacing/key_strings.h"
#include "interfacing/playback.h"
#include "interfacing/send_keys.h"
#include "platform/fake/fake_keyboard_layout.h"
#include "platform/fake/recording_keyboard_input.h"

namespace kestro {
namespace {

// Windows virtual-key codes of Shift, Ctrl and Alt. The random test treats every code from kShift
// to kAlt as a modifier, so the three must stay consecutive.
constexpr std::uint16_t kShift = 16, kCtrl = 17, kAlt = 18;

// Expected records, written the way they read: Keys().Down(kShift).Press('A', 0x1E).Up(kShift).
class Keys {
public:
    // A key down carries scan code 0 and only its up carries the layout's scan code, which is the
    // shape the parser's records have. Modifier downs are built the same way.
    Keys& Down(std::uint16_t vk, std::uint32_t flags = 0) { return Add(vk, 0, flags); }
    // The up's flags are kKeyUp alone, so an extended key's up never carries kKeyExtended; the DEL
    // and HOME cases rely on that.
    Keys& Up(std::uint16_t vk, std::uint16_t scan = 0) { return Add(vk, scan, kKeyUp); }
    Keys& Press(std::uint16_t vk, std::uint16_t scan) { return Down(vk).Up(vk, scan); }
    // Wraps one whole press in Shift, as the parser does for a character whose key needs Shift on
    // the layout.
    Keys& Shifted(std::uint16_t vk, std::uint16_t scan) { return Down(kShift).Press(vk, scan).Up(kShift); }
    // Virtual key 0, the UTF-16 code unit in the scan field, then the same with kKeyUp added. A
    // character beyond 16 bits takes two calls, one per surrogate.
    Keys& Unicode(std::uint16_t unit) { return Add(0, unit, kKeyUnicode).Add(0, unit, kKeyUnicode | kKeyUp); }
    Keys& Repeat(int times, std::uint16_t vk, std::uint16_t scan) {
        for (int i = 0; i < times; ++i) Press(vk, scan);
        return *this;
    }
    // Expectations are compared as FormatKeyRecords text, so a mismatch prints both record lists
    // in full.
    std::string Text() const { return FormatKeyRecords(records_); }

private:
    Keys& Add(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags) {
        records_.push_back(KeyRecord{vk, scan, flags});
        return *this;
    }
    std::vector<KeyRecord> records_;
};

// Expects the parse to succeed, reporting the sequence and the parser's error otherwise. It still
// returns the formatted records, so the comparison reports as well.
std::string Parsed(const std::string& sequence, FakeKeyboardLayout& layout) {
    const KeySequenceResult r = ParseKeySequence(sequence, layout);
    EXPECT_TRUE(r.ok) << sequence << ": " << r.error;
    return FormatKeyRecords(r.records);
}

struct Case {
    const char* name;
    std::string sequence;
    Keys expected;
};

void RunCases(const std::vector<Case>& cases, FakeKeyboardLayout& layout) {
    // Every case is parsed against the same layout object, so a layout setting such as capsLock
    // holds for all of them.
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.sequence, layout), c.expected.Text()) << c.name;
}

TEST(KeySequence, TypesEveryFormOfTheGrammar) {
    FakeKeyboardLayout us;
    // Traced counts: "{TAB 2.6}" rounds to 3 presses, "{TAB 2x}" reads 2 from the start of the
    // text, "{TAB 2 5}" takes only 2, and "{TAB 0}" or "{TAB -4}" still press once. "% ep" holds
    // Alt only around the blank, since % applies to the single key after it. Each braced syntax
    // character needs Shift on this layout.
    RunCases({
        {"lower-case letters need no Shift", "ab", Keys().Press('A', 0x1E).Press('B', 0x30)},
        {"an upper-case letter is typed with Shift", "A", Keys().Shifted('A', 0x1E)},
        {"after an explicit + no second Shift is pressed", "+A",
         Keys().Down(kShift).Press('A', 0x1E).Up(kShift)},
        {"a modifier holds for the whole group; ~ is Enter", "+(ab)~",
         Keys().Down(kShift).Press('A', 0x1E).Press('B', 0x30).Up(kShift).Press(13, 0x1C)},
        {"modifiers nest", "+^a", Keys().Down(kShift).Down(kCtrl).Press('A', 0x1E).Up(kCtrl).Up(kShift)},
        {"% before a blank holds Alt for the blank only", "% ep",
         Keys().Down(kAlt).Press(' ', 0x39).Up(kAlt).Press('E', 0x12).Press('P', 0x19)},
        {"a named key with a count", "{ENTER 3}", Keys().Repeat(3, 13, 0x1C)},
        {"a count of 0 means one press", "{TAB 0}", Keys().Press(9, 0x0F)},
        {"a negative count means one press", "{TAB -4}", Keys().Press(9, 0x0F)},
        {"a count is rounded to the nearest whole number", "{TAB 2.6}", Keys().Repeat(3, 9, 0x0F)},
        {"a count is the number at the start of the text", "{TAB 2x}", Keys().Repeat(2, 9, 0x0F)},
        {"only the first blank-separated piece after the name counts", "{TAB 2 5}",
         Keys().Repeat(2, 9, 0x0F)},
        {"key names ignore case", "{enter}{Tab}", Keys().Press(13, 0x1C).Press(9, 0x0F)},
        {"an extended key has the flag on its key down only", "{DEL}",
         Keys().Down(46, kKeyExtended).Up(46, 0x53)},
        {"a named key gets no Shift", "+{HOME}",
         Keys().Down(kShift).Down(36, kKeyExtended).Up(36, 0x47).Up(kShift)},
        {"braces type the syntax characters", "{+}{^}{%}{~}{(}{)}{{}{}}",
         Keys().Shifted(0xBB, 0x0D).Shifted('6', 0x07).Shifted('5', 0x06).Shifted(0xC0, 0x29)
             .Shifted('9', 0x0A).Shifted('0', 0x0B).Shifted(0xDB, 0x1A).Shifted(0xDD, 0x1B)},
        {"a braced character with a count", "{x 2}", Keys().Repeat(2, 'X', 0x2D)},
        {"a braced blank with a count", "{ 2}", Keys().Repeat(2, ' ', 0x39)},
        {"an unknown name types its first character", "{shift}", Keys().Press('S', 0x1F)},
        {"inside a group + { and } are typed", "(+{})",
         Keys().Shifted(0xBB, 0x0D).Shifted(0xDB, 0x1A).Shifted(0xDD, 0x1B)},
        {"inside a group ~ is still Enter", "(a~)", Keys().Press('A', 0x1E).Press(13, 0x1C)},
        {"an unmatched ( is skipped", "(ab", Keys().Press('A', 0x1E).Press('B', 0x30)},
        {"an empty group types )", "()", Keys().Shifted('0', 0x0B)},
        {"an unmatched { is skipped", "{ab", Keys().Press('A', 0x1E).Press('B', 0x30)},
        {"{} at the end types }", "a{}", Keys().Press('A', 0x1E).Shifted(0xDD, 0x1B)},
        {") and } that close nothing are typed", ")}", Keys().Shifted('0', 0x0B).Shifted(0xDD, 0x1B)},
        {"a modifier before an unmatched { holds for nothing", "+{a",
         Keys().Down(kShift).Up(kShift).Press('A', 0x1E)},
        {"a character above 255 is a Unicode pair", "\xE2\x82\xAC", Keys().Unicode(0x20AC)},
        {"a character with no key on the layout is a Unicode pair", "\xC3\xA9", Keys().Unicode(0xE9)},
        {"a braced character with no key repeats as Unicode", "{\xC3\xA9 2}",
         Keys().Unicode(0xE9).Unicode(0xE9)},
        {"a character beyond 16 bits goes as its two surrogates", "\xF0\x9F\x98\x80",
         Keys().Unicode(0xD83D).Unicode(0xDE00)},
        {"a C1 control character, which has no Windows-1252 code, is Unicode", "\xC2\x85",
         Keys().Unicode(0x85)},
        {"ill-formed UTF-8 is typed as the replacement character", "\xFF", Keys().Unicode(0xFFFD)},
        {"a line feed is typed with Ctrl alone", "\n", Keys().Down(kCtrl).Press(13, 0x1C).Up(kCtrl)},
        {"an explicit Ctrl is not pressed again for a control character", "^(\na)",
         Keys().Down(kCtrl).Press(13, 0x1C).Press('A', 0x1E).Up(kCtrl)},
        {"an empty sequence makes no records", "", Keys()},
    }, us);
}

TEST(KeySequence, KnowsEveryKeyNameWithItsCodeAndExtendedFlag) {
    struct Name { const char* name; std::uint16_t vk; bool extended; };
    const Name names[] = {
        {"BACKSPACE", 8, false}, {"BS", 8, false}, {"BKSP", 8, false}, {"BREAK", 19, true},
        {"CAPSLOCK", 20, false}, {"DELETE", 46, true}, {"DEL", 46, true}, {"DOWN", 40, true},
        {"END", 35, true}, {"ENTER", 13, false}, {"ESC", 27, false}, {"HELP", 47, false},
        {"HOME", 36, true}, {"INS", 45, true}, {"INSERT", 45, true}, {"LEFT", 37, true},
        {"NUMLOCK", 144, true}, {"PGDN", 34, true}, {"PGUP", 33, true}, {"PAUSE", 19, false},
        {"PRINT", 42, true}, {"PRTSC", 44, true}, {"PRTSCN", 44, true}, {"PRINTSCRN", 44, true},
        {"PRINTSCREEN", 44, true}, {"RIGHT", 39, true}, {"SCROLLLOCK", 145, false},
        {"SELECT", 41, false}, {"TAB", 9, false}, {"UP", 38, true},
        {"F1", 112, false}, {"F2", 113, false}, {"F3", 114, false}, {"F4", 115, false},
        {"F5", 116, false}, {"F6", 117, false}, {"F7", 118, false}, {"F8", 119, false},
        {"F9", 120, false}, {"F10", 121, false}, {"F11", 122, false}, {"F12", 123, false},
        {"F13", 124, false}, {"F14", 125, false}, {"F15", 126, false}, {"F16", 127, false},
    };
    FakeKeyboardLayout us;
    // Every name gives exactly two records. The down has scan 0 and kKeyExtended when the key is
    // extended. The up has the layout's scan code and kKeyUp alone.
    for (const auto& n : names) {
        const KeySequenceResult r = ParseKeySequence(std::string("{") + n.name + "}", us);
        ASSERT_EQ(r.records.size(), 2u) << n.name;
        EXPECT_EQ(r.records[0], (KeyRecord{n.vk, 0, n.extended ? kKeyExtended : 0})) << n.name;
        EXPECT_EQ(r.records[1], (KeyRecord{n.vk, us.ScanCode(n.vk), kKeyUp})) << n.name;
    }
    // No names for the modifiers or the number pad: the first character is typed.
    EXPECT_EQ(Parsed("{CTRL}", us), Keys().Shifted('C', 0x2E).Text());
    EXPECT_EQ(Parsed("{F17}", us), Keys().Shifted('F', 0x21).Text());
}

TEST(KeySequence, CapsLockTurnsLetterShiftRoundForPlainCharactersOnly) {
    FakeKeyboardLayout us;
    // With Caps Lock on, a letter's key alone gives the upper-case letter, so Shift is needed for
    // lower case instead.
    us.capsLock = true;
    // "Ab" types A with no Shift and b with Shift. Braced letters ignore Caps Lock and keep the
    // Shift their own case asks for. Digits and signs are not affected.
    RunCases({
        {"letters arrive in the case asked for", "Ab", Keys().Press('A', 0x1E).Shifted('B', 0x30)},
        {"digits and signs are not affected", "1!", Keys().Press('1', 0x02).Shifted('1', 0x02)},
        {"a braced letter keeps its own Shift", "{A}{a}", Keys().Shifted('A', 0x1E).Press('A', 0x1E)},
        {"letters inside a group follow the rule", "(aB)", Keys().Shifted('A', 0x1E).Press('B', 0x30)},
    }, us);
}

TEST(KeySequence, AltGrCharactersHoldCtrlAndAltTogether) {
    FakeKeyboardLayout german;
    german.SetKeyForCharacter('@', 0x0651);  // AltGr+Q
    // Nested modifiers are released in reverse order, but the Ctrl and Alt around an AltGr
    // character are released in the order they were pressed, Ctrl first. Under an explicit % only
    // Ctrl is added and released around the key, so Alt stays held for the rest of the group.
    RunCases({
        {"Ctrl and Alt around the key", "@",
         Keys().Down(kCtrl).Down(kAlt).Press('Q', 0x10).Up(kCtrl).Up(kAlt)},
        {"a braced AltGr character with a count", "{@ 2}",
         Keys().Down(kCtrl).Down(kAlt).Press('Q', 0x10).Up(kCtrl).Up(kAlt)
             .Down(kCtrl).Down(kAlt).Press('Q', 0x10).Up(kCtrl).Up(kAlt)},
        {"an explicit Alt stays held through an AltGr character", "%(@a)",
         Keys().Down(kAlt).Down(kCtrl).Press('Q', 0x10).Up(kCtrl).Press('A', 0x1E).Up(kAlt)},
    }, german);
}

TEST(KeySequence, ModifierWithNothingAfterItFailsTheWholeSequence) {
    FakeKeyboardLayout us;
    // Each sequence ends with a modifier once unmatched openers are skipped. "{+" and "(+" lose
    // their opener, and "+++" has no key at all.
    for (const char* sequence : {"a+", "+", "abc^%", "{+", "(+", "{TAB 3}%", "+++"}) {
        const KeySequenceResult r = ParseKeySequence(sequence, us);
        EXPECT_FALSE(r.ok) << sequence;
        // The failure is all or nothing: none of the records made before the trailing modifier are
        // returned.
        EXPECT_TRUE(r.records.empty()) << sequence;
        EXPECT_NE(r.error.find("modifier"), std::string::npos) << sequence << ": " << r.error;
    }
}

TEST(KeySequence, WarningsNameWhatTypesOtherThanItSeemsToSay) {
    // KeySequenceWarnings takes no layout. Positions are one-based and count characters, so in
    // "ab{c" the brace is character 3, and a two-byte UTF-8 character before a brace counts as
    // one.
    const struct {
        const char* name;
        std::string sequence;
        std::vector<std::string> warnings;
    } cases[] = {
        {"every well-formed form", "a+b^%c~{ENTER}{tab 3}{F12}{a 3}+(xy){+}{^}{%}{~}{(}{)}{{}{}}x", {}},
        {"an address value escaped for typing", EscapeForSendKeys("A+B (UK) {Ltd} ~50% ^)}("), {}},
        {"the empty sequence", "", {}},
        {"unknown name", "{entr}", {"{entr} is not a key name; it types \"e\""}},
        {"unknown name with a count", "x{Tabb 3}", {"{Tabb 3} is not a key name; it types \"T\" 3 times"}},
        {"blank name", "{ 2}", {"{ 2} is not a key name; it types \" \" 2 times"}},
        {"a definition's name", "{Comma}",
         {"{Comma} is not a key name; it types \"C\" ({comma} and {space} are known only in the key strings "
          "of a definition)"}},
        {"unmatched opening brace", "ab{c", {"\"{\" at character 3 has no \"}\" after it; it is skipped"}},
        {"closing brace of nothing", "{tab}}", {"\"}\" at character 6 closes nothing; it types \"}\""}},
        {"unmatched opening parenthesis", "+(ab",
         {"\"(\" at character 2 has no \")\" after it; it is skipped"}},
        {"closing parenthesis of nothing", "(a)b)", {"\")\" at character 5 closes nothing; it types \")\""}},
        {"empty group", "()", {"\"()\" at character 1 is an empty group; it types \")\""}},
        {"positions count characters, not bytes", "\xC3\xA9}", {"\"}\" at character 2 closes nothing; it types \"}\""}},
        {"several, in order", "{entr}{",
         {"{entr} is not a key name; it types \"e\"", "\"{\" at character 7 has no \"}\" after it; it is skipped"}},
        {"a failing sequence still reports", "{entr}+", {"{entr} is not a key name; it types \"e\""}},
    };
    // Warnings come in the order their text appears, and a sequence that fails to parse still
    // reports the warnings found before the failure.
    for (const auto& c : cases) EXPECT_EQ(KeySequenceWarnings(c.sequence), c.warnings) << c.name;
}

TEST(KeySequence, BracedCountIsCappedSoNoSequenceAsksForUnboundedMemory) {
    FakeKeyboardLayout us;
    // Whether the count is large, in exponent form or beyond any integer type, it is capped at
    // kMaxKeyCount presses of two records each.
    for (const char* sequence : {"{TAB 99999}", "{TAB 1e300}", "{TAB 123456789012345678901234567890}"}) {
        EXPECT_EQ(ParseKeySequence(sequence, us).records.size(), 2u * kMaxKeyCount) << sequence;
    }
    // 10000 presses are not cut, giving 20000 records, so the cap is at least 10000. "0e999" is
    // zero, so the key is pressed once.
    EXPECT_EQ(ParseKeySequence("{TAB 10000}", us).records.size(), 2u * 10000);
    EXPECT_EQ(ParseKeySequence("{TAB 0e999}", us).records.size(), 2u);
}

// A parse given a bound on key presses fails as soon as the count goes past it; Shift, Ctrl and Alt
// are not counted, as KeyPressCount does not count them.
TEST(KeySequence, AParseBoundInKeyPressesFailsOnceTheCountGoesPastIt) {
    FakeKeyboardLayout us;
    std::string thousand;
    // Each piece is 10 bytes asking for 9999 presses. A thousand of them ask for 9,999,000 presses
    // from 10,000 bytes, and the parse must still fail on the bound.
    for (int i = 0; i < 1000; ++i) thousand += "{TAB 9999}";
    const struct {
        const char* name;
        std::string sequence;
        bool withinBound;  // of 5 presses
    } cases[] = {
        {"as many presses as the bound", "{TAB 3}ab", true},
        {"modifiers are not counted", "+^%(abcde)", true},
        {"one press past it", "{TAB 3}abc", false},
        {"a group past it", "(abcdef)", false},
        {"a braced count past it", "{a 6}", false},
        {"millions of presses in ten kilobytes", thousand, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument bounds presses at 5. "{TAB 3}ab" is exactly 5 and passes. "{TAB
        // 3}abc" is 6 and fails, with tooManyPresses set, no records and the error naming the
        // bound.
        const KeySequenceResult r = ParseKeySequence(c.sequence, us, 5);
        EXPECT_EQ(r.ok, c.withinBound);
        EXPECT_EQ(r.tooManyPresses, !c.withinBound);
        if (!c.withinBound) {
            EXPECT_TRUE(r.records.empty());
            EXPECT_EQ(r.error, "the key sequence presses more than 5 keys");
        }
    }
}

// KeyPressCount adds up braced counts without making their records: the count of millions of
// presses comes from the text alone, and one beyond an int stops at kAnyNumberOfPresses.
TEST(KeySequence, KeyPressCountCountsEveryPressOfTheSequence) {
    auto repeated = [](const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    // Traced: "+(ab~)~" counts a, b and two Enters, 4. "{TAB 9999}a+" fails, so 0. 300000 pieces
    // of 9999 make 2,999,700,000, past INT_MAX (2,147,483,647), so the count stops at
    // kAnyNumberOfPresses.
    const struct {
        const char* name;
        std::string sequence;
        int presses;
    } cases[] = {
        {"a key pressed three times", "{TAB 3}", 3},
        {"modifiers are not counted", "+ab^%c", 3},
        {"a group and Enter", "+(ab~)~", 4},
        {"a braced character repeated", "{x 4}", 4},
        {"a character beyond 16 bits is two records", "\xF0\x9F\x98\x80", 2},
        {"repeated beyond 16 bits", "{\xF0\x9F\x98\x80 3}", 6},
        {"a sequence that fails", "{TAB 9999}a+", 0},
        {"millions of presses", repeated("{TAB 9999}", 1000), 9999000},
        {"more presses than an int holds", repeated("{TAB 9999}", 300000), kAnyNumberOfPresses},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyPressCount(c.sequence), c.presses) << c.name;
}

TEST(KeySequence, LongPathologicalSequencesParseInLinearTimeWithoutDeepRecursion) {
    FakeKeyboardLayout us;
    const std::size_t n = 200000;
    // Each unmatched "{" or "(" looks for its partner; the search must not start over every time.
    EXPECT_EQ(ParseKeySequence(std::string(n, '{') + "a", us).records.size(), 2u);
    EXPECT_EQ(ParseKeySequence(std::string(n, '(') + "a", us).records.size(), 2u);
    // A long run of modifiers holds them all around one key.
    EXPECT_EQ(ParseKeySequence(std::string(n, '+') + "a", us).records.size(), 2 * n + 2);
}

// Random and malformed sequences: every one gives well-formed records, or fails because it ends
// with a modifier (and only then).
TEST(KeySequence, AnySequenceGivesWellFormedRecordsOrTheModifierFailure) {
    // The pieces mix modifiers, half-open braces, counts in odd forms, multi-byte, truncated and
    // ill-formed UTF-8, so joining them makes unmatched and crossing brackets.
    const std::vector<std::string> pieces = {
        "+", "^", "%", "(", ")", "{", "}", "~", " ", "a", "Z", "7", "{TAB", "{enter 3}", "{x 1e2}",
        "{DEL ", "2.5}", "-3}", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n", "\xFF", "\xE2\x82",
        "{}", "()", "{ }", "{F16 2}",
    };
    // A fixed seed makes every run try the same sequences, so a failure can be reproduced.
    std::mt19937 rng(20261212);
    FakeKeyboardLayout us;
    auto check = [&](const std::string& sequence) {
        const KeySequenceResult r = ParseKeySequence(sequence, us);
        // The one failure allowed is a last byte of +, ^ or %. Random bytes are judged by the same
        // rule.
        const bool endsWithModifier =
            !sequence.empty() && std::string("+^%").find(sequence.back()) != std::string::npos;
        ASSERT_EQ(r.ok, !endsWithModifier) << sequence;
        if (!r.ok) {
            ASSERT_TRUE(r.records.empty());
            ASSERT_FALSE(r.error.empty());
            return;
        }
        // A loose ceiling of bytes × 8 × kMaxKeyCount records catches runaway output without
        // depending on the exact count.
        ASSERT_LE(r.records.size(), sequence.size() * 8u * kMaxKeyCount);
        // For each modifier, downs minus ups. It must never go negative, meaning an up without its
        // down, and must end at zero, meaning nothing is left held.
        std::map<std::uint16_t, int> held;
        for (std::size_t i = 0; i < r.records.size(); ++i) {
            const KeyRecord& k = r.records[i];
            // A Unicode down has exactly kKeyUnicode and virtual key 0, and its up must follow at
            // once with the same code unit. The ++i steps over that up.
            if (k.flags & kKeyUnicode) {  // a Unicode down, then its up
                ASSERT_EQ(k.virtualKey, 0);
                ASSERT_EQ(k.flags, kKeyUnicode) << sequence;
                ASSERT_LT(i + 1, r.records.size());
                ASSERT_EQ(r.records[i + 1], (KeyRecord{0, k.scanCode, kKeyUnicode | kKeyUp})) << sequence;
                ++i;
            } else if (k.virtualKey >= kShift && k.virtualKey <= kAlt) {  // balanced modifiers
                ASSERT_EQ(k.scanCode, 0);
                // Any modifier record whose flags are not exactly kKeyUp counts as a down.
                held[k.virtualKey] += (k.flags == kKeyUp) ? -1 : 1;
                ASSERT_GE(held[k.virtualKey], 0) << sequence;
            } else {  // a key down, then its up with the scan code
                ASSERT_NE(k.virtualKey, 0) << sequence;
                ASSERT_EQ(k.flags & kKeyUp, 0u) << sequence;
                ASSERT_LT(i + 1, r.records.size());
                ASSERT_EQ(r.records[i + 1], (KeyRecord{k.virtualKey, us.ScanCode(k.virtualKey), kKeyUp}));
                ++i;
            }
        }
        for (const auto& [vk, count] : held) ASSERT_EQ(count, 0) << sequence << " leaves " << vk << " held";
    };
    for (int n = 0; n < 3000; ++n) {
        std::string sequence;
        const int count = static_cast<int>(rng() % 24);
        for (int i = 0; i < count; ++i) sequence += pieces[rng() % pieces.size()];
        check(sequence);
        // An ASSERT inside the lambda only returns from the lambda, so the loop checks
        // HasFatalFailure to stop at the first failing sequence.
        if (HasFatalFailure()) return;
    }
    for (int n = 0; n < 2000; ++n) {
        // From 0 to 63 bytes of any value, including NUL and bytes that are not UTF-8.
        std::string bytes(rng() % 64, '\0');
        for (char& b : bytes) b = static_cast<char>(rng() % 256);
        check(bytes);
        if (HasFatalFailure()) return;
    }
}

TEST(SendKeys, SendsEveryRecordOfOneSequenceInOneBatch) {
    FakeKeyboardLayout us;
    RecordingKeyboardInput input;
    std::string error;
    // 100 Tab presses and two letters make (100 + 2) × 2 = 204 records, all in one batch.
    ASSERT_TRUE(SendKeys("{TAB 100}ab", true, us, input, &error)) << error;
    ASSERT_EQ(input.batches.size(), 1u);
    EXPECT_EQ(input.batches[0].size(), 204u);
}

TEST(SendKeys, SendsNothingForAnEmptyOrFailingSequence) {
    FakeKeyboardLayout us;
    RecordingKeyboardInput input;
    // An empty sequence and a lone "(" both succeed with nothing to send. The single check at the
    // end covers all three calls, the failing one included.
    EXPECT_TRUE(SendKeys("", false, us, input));
    EXPECT_TRUE(SendKeys("(", false, us, input));  // an unmatched "(" makes no records
    std::string error;
    EXPECT_FALSE(SendKeys("abc+", false, us, input, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(input.batches.empty());
}

}  // namespace
}  // namespace kestro
