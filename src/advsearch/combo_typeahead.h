#pragma once
// The advanced search's list boxes (drop-down combo boxes the user types into) as logic over a small
// model of the box: the type-ahead of one key press (AutoCompleteComboBox) and the rule for leaving
// a box. The window reads the box into a ComboEdit, calls these, and sets the box from the result.
// Opening a box's list (DropDownCombo, CB_SHOWDROPDOWN) is the window's own step.
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// What the type-ahead sees of a box: the text of its edit part and the selection in it. Positions
// count UTF-16 units, as the edit part counts them (CB_GETEDITSEL, CB_SETEDITSEL).
struct ComboEdit {
    std::string text;  // UTF-8
    int selStart = 0;
    int selLength = 0;
};

inline bool operator==(const ComboEdit& a, const ComboEdit& b) {
    return a.text == b.text && a.selStart == b.selStart && a.selLength == b.selLength;
}

inline constexpr char32_t kBackspaceKey = 8;
inline constexpr char32_t kEnterKey = 13;

struct TypeAheadResult {
    ComboEdit edit;         // the box's text and selection after the key
    int matchedEntry = -1;  // the entry the key selected in the list; -1: none (the list is left as it was)
    bool consumed = false;  // the key is used up: the box must not handle it as well
};

// One key press (its character; the window joins a surrogate pair first) in a box whose list holds
// entries, in order:
// - a printable character: the text before the selection (the whole text when nothing is selected)
//   followed by the character is looked up as CB_SELECTSTRING does from the top. A match shows the
//   entry with the caret after the typed part and the rest selected, so the next key replaces it.
//   Without a match the typed text stays, caret at its end. The key is consumed either way.
// - Backspace: the text before the selection, or without a selection the text less its last
//   character; caret at the end; consumed, no lookup.
// - Enter: caret at the end of the text; consumed.
// - any other control key: not consumed, the box handles it as usual.
TypeAheadResult AutoCompleteComboBox(const ComboEdit& box, const std::vector<std::string>& entries, char32_t key);

// CB_SELECTSTRING's lookup from the top: the first entry that begins with prefix, letters compared
// without regard to case as Windows compares them (ASCII and the Windows-1252 letters); -1 when none.
int FindEntryStartingWith(const std::vector<std::string>& entries, std::string_view prefix);

// The warning when a box is left with a text that is not one of its entries.
inline constexpr const char* kOnlyListValuesWarning = "Can only select values from the list!";

// Inp_Validate's rule: a box may be left when its text is empty or exactly one whole entry of its
// list (case and blanks count; a prefix or two entries joined by a comma are refused).
bool MayLeaveCombo(std::string_view text, const std::vector<std::string>& entries);

}  // namespace kestro
