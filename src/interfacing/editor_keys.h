#pragma once
// Key strings as the definitions editor shows them and as definitions store them. The editor shows
// the modifiers as "{shift}", "{ctrl}" and "{alt}"; a definition stores them as "+", "^" and "%"
// ("{home}{shift}{end}{del}" is stored as "{home}+{end}{del}"). A brace group ("{+}", "{F4}", "{}}")
// is a key name and is never changed.
#include <string>
#include <string_view>

namespace kestro {

// The stored key string as the editor shows it.
std::string KeysForEditor(std::string_view stored);

// The key string the user typed into the editor as the definition stores it. A comma would end the
// definition's field, so it is stored as "{comma}", which the playback types as a comma.
std::string KeysForStorage(std::string_view shown);

}  // namespace kestro
