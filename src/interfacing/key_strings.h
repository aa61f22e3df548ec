#pragma once
// The key strings of a definition and the address values between them, turned into key sequences
// for the keystroke synthesiser or into text for the clipboard.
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

}  // namespace kestro
