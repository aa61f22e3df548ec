// The list boxes' type-ahead, one key press at a time, and the rule for leaving a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advsearch/combo_typeahead.h"

namespace kestro {
namespace {

using Strings = std::vector<std::string>;

// Flattens a result into one line, text, selection start and length, matched entry index or -1,
// and whether the key was consumed, so each case compares one string.
std::string Shown(const TypeAheadResult& r) {
    return "'" + r.edit.text + "' sel " + std::to_string(r.edit.selStart) + "+" + std::to_string(r.edit.selLength) +
           " entry " + std::to_string(r.matchedEntry) + (r.consumed ? " consumed" : " passed on");
}

TEST(AutoCompleteComboBox, CompletesFromTheTopAndHandlesBackspaceAndEnter) {
    // The last town starts with a letter beyond ASCII, so a lower-case key can be shown selecting
    // it.
    const Strings towns{"Bath", "Bristol", "Bristol Airport", "Brighton", "Leeds", "\xC3\x89" "bury"};
    struct Case {
        const char* name;
        ComboEdit box;
        char32_t key;
        const char* expected;
    };
    // Worked example: "Bristol" with selection 3+4 keeps the text before the selection, "Bri",
    // adds "g" to make "Brig", finds "Brighton" as entry 3, and selects its remaining 4 characters
    // after the 4 typed.
    const Case cases[] = {
        {"the first letter selects the first entry", {"", 0, 0}, U'b', "'Bath' sel 1+3 entry 0 consumed"},
        {"two letters select the rest of the entry", {"B", 1, 0}, U'r', "'Bristol' sel 2+5 entry 1 consumed"},
        {"the next key replaces the selection", {"Bath", 1, 3}, U'r', "'Bristol' sel 2+5 entry 1 consumed"},
        {"a key past the first match moves down the list", {"Bristol", 3, 4}, U'g',
         "'Brighton' sel 4+4 entry 3 consumed"},
        {"the first of two matches wins", {"Bristo", 6, 0}, U'l', "'Bristol' sel 7+0 entry 1 consumed"},
        {"a longer match further down", {"Bristol", 7, 0}, U' ', "'Bristol Airport' sel 8+7 entry 2 consumed"},
        {"no match keeps the typed text", {"Bristol", 2, 5}, U'x', "'Brx' sel 3+0 entry -1 consumed"},
        {"without a selection the key goes to the end", {"Le", 1, 0}, U'e', "'Leeds' sel 3+2 entry 4 consumed"},
        {"letters beyond ASCII compare without case", {"", 0, 0}, U'\u00E9', "'\xC3\x89" "bury' sel 1+4 entry 5 consumed"},
        {"Backspace takes the selection", {"Bristol", 2, 5}, kBackspaceKey, "'Br' sel 2+0 entry -1 consumed"},
        {"Backspace without a selection takes the last character", {"Leeds", 2, 0}, kBackspaceKey,
         "'Leed' sel 4+0 entry -1 consumed"},
        {"Backspace takes a whole character", {"\xC3\x89", 1, 0}, kBackspaceKey, "'' sel 0+0 entry -1 consumed"},
        {"Backspace in an empty box", {"", 0, 0}, kBackspaceKey, "'' sel 0+0 entry -1 consumed"},
        {"Enter puts the caret at the end", {"Bristol", 2, 5}, kEnterKey, "'Bristol' sel 7+0 entry -1 consumed"},
        {"Escape is left to the box", {"Bristol", 2, 5}, 27, "'Bristol' sel 2+5 entry -1 passed on"},
        {"Ctrl+Backspace's code is left to the box", {"Bristol", 7, 0}, 127, "'Bristol' sel 7+0 entry -1 passed on"},
        {"a selection past the end is cut to the text", {"Bri", 2, 40}, U'a', "'Bra' sel 3+0 entry -1 consumed"},
    };
    // Entries are searched in list order, so "b" picks Bath before Bristol; -1 means no entry
    // matched.
    for (const auto& c : cases) EXPECT_EQ(Shown(AutoCompleteComboBox(c.box, towns, c.key)), c.expected) << c.name;
}

TEST(AutoCompleteComboBox, PositionsCountUtf16UnitsAsTheEditBoxDoes) {
    // U+1F600 takes two UTF-16 units (four UTF-8 bytes).
    const Strings entries{"A\xF0\x9F\x98\x80" "B"};
    // "A" plus the emoji is 3 UTF-16 units, so the selection of the completed "B" starts at 3, not
    // at the 5 bytes UTF-8 takes.
    EXPECT_EQ(Shown(AutoCompleteComboBox({"A", 1, 0}, entries, U'\U0001F600')),
              "'A\xF0\x9F\x98\x80" "B' sel 3+1 entry 0 consumed");
    // Backspace removes the selected "B" and leaves the caret at unit 3.
    EXPECT_EQ(Shown(AutoCompleteComboBox({"A\xF0\x9F\x98\x80" "B", 3, 1}, entries, kBackspaceKey)),
              "'A\xF0\x9F\x98\x80' sel 3+0 entry -1 consumed");
}

TEST(MayLeaveCombo, OnlyAWholeEntryExactly) {
    const Strings towns{"Bath", "Bristol", "Newcastle upon Tyne"};
    struct Case {
        const char* text;
        bool allowed;
    };
    const Case cases[] = {
        {"", true},     {"Bristol", true},       {"Newcastle upon Tyne", true}, {"Bri", false},
        {"BATH", false}, {"Bath,Bristol", false}, {" Bath", false},               {"Newcastle", false},
    };
    // Leaving is allowed for an empty box or text equal to a whole entry; other case, padding,
    // prefixes and joined entries all fail.
    for (const auto& c : cases) EXPECT_EQ(MayLeaveCombo(c.text, towns), c.allowed) << "'" << c.text << "'";
}

}  // namespace
}  // namespace kestro
