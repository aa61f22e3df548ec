#pragma once
// The key strings of a definition and the address values between them, turned into key sequences
// for the keystroke synthesiser or into text for the clipboard.
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

// Address values are typed literally: each character with a meaning in the key-sequence syntax
// ("+", "^", "%", "~", "(", ")", "{", "}") is put in braces.
std::string EscapeForSendKeys(std::string_view text);
// A definition's key string for the keystroke means: "{comma}" becomes "," and "{space}" a blank.
std::string ConvertKeyString(std::string_view keys);
// A definition's key string as text (clipboard and console means): additionally "{enter}" and "~"
// become CR LF and "{tab}" a TAB.
std::string KeyStringAsText(std::string_view keys);
// A text as a key sequence that types it: escaped, with line ends (CR LF, LF or a lone CR) as Enter
// and TABs as Tab.
std::string TextAsKeys(std::string_view text);

// A definition's key string as the text it types, when it types printable characters only
// ("{comma}{space}" gives ", ", "{+}" gives "+"); nothing when it presses any other key: Enter
// ("{enter}", "~"), Tab or another named key, or a key with Shift, Ctrl or Alt held.
std::optional<std::string> KeyStringAsPlainText(std::string_view keys);
// The text on one line: each run of line breaks and other control characters (C0 and C1, DEL, the
// Unicode line and paragraph separators) becomes one blank, and none is left at either end.
std::string OnOneLine(std::string_view text);

}  // namespace kestro
