#pragma once
// Key sequences: the small language in which interface definitions and the lookup window say what
// to type into another application, and its translation into keyboard records.
//
//   +x ^x %x      hold Shift / Ctrl / Alt while the next item x is typed (they nest: +^a)
//   (chars)       a group: every character typed as it is ("~" still means Enter); a modifier in
//                 front holds for the whole group
//   {NAME}        a named key (ENTER, TAB, DEL, F1 ...), {NAME n} pressed n times
//   {c} {c n}     the character c typed literally (n times): {+} {^} {%} {~} {(} {)} {{} {}}
//   ~             Enter
//   anything else the character itself
//
// An unmatched "(" or "{" is skipped, a ")" or "}" that closes nothing is typed, an unknown name in
// braces types its first character. A modifier with no item after it fails the whole sequence.
// Those first three are not errors (the typing stays as it is), but they are rarely what the writer
// meant: KeySequenceWarnings names them, so that checking tools catch typos such as {entr}.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard_input.h"
#include "platform/keyboard_layout.h"

namespace kestro {

// The largest count of a braced key ({TAB 10000}); a larger count is cut to it, so that no
// sequence can ask for unbounded memory.
constexpr int kMaxKeyCount = 10000;

// No bound on the key presses of a parse.
constexpr int kAnyNumberOfPresses = std::numeric_limits<int>::max();

struct KeySequenceResult {
    bool ok = false;
    std::vector<KeyRecord> records;  // empty when the sequence failed
    std::string error;               // why it failed
    bool tooManyPresses = false;     // failed for pressing more keys than the parse was allowed
};

// Parses a UTF-8 key sequence into the records that type it on the given layout. Never sends
// anything. A sequence that presses more than mostPresses keys (counted as KeyPressCount counts
// them) fails with tooManyPresses as soon as the count goes past it, so that the parse of a long
// sequence ("{TAB 9999}" a thousand times) takes no more than the bound's worth of records.
KeySequenceResult ParseKeySequence(std::string_view keys, KeyboardLayout& layout,
                                   int mostPresses = kAnyNumberOfPresses);

// What in a key sequence types something other than it seems to say, one text each, in the order
// met: an unknown name in braces ("{entr} is not a key name; it types \"e\""), an unmatched "{" or
// "(" (skipped), a "}" or ")" that closes nothing (typed). Empty for a sequence without surprises.
// The names "{comma}" and "{space}" of a definition's key strings are not key names here: convert
// those first.
std::vector<std::string> KeySequenceWarnings(std::string_view keys);

// How many keys the sequence presses (Shift, Ctrl and Alt not counted): {TAB 3} presses three,
// "+ab" two. 0 for a sequence that fails. Counted without making the records, in time and memory
// that grow with the length of the text only; a count beyond an int is kAnyNumberOfPresses.
int KeyPressCount(std::string_view keys);

// "virtual-key scan-code flags" in decimal, one line per record.
std::string FormatKeyRecords(const std::vector<KeyRecord>& records);

}  // namespace kestro
