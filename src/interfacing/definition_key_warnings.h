#pragma once
// What a definition's key strings type other than they seem to say: the warnings `play --dry-run`
// and `check-definitions` give for a definition.
#include <string>
#include <vector>

namespace kestro {

// The warnings of every key sequence the definition's playback can send: its key strings as the
// playback converts them, for both buttons and an address with every field filled in, so that no
// group is skipped. Each once, with the key sequence it is in: "in the keys \"{entr}\": {entr} is
// not a key name; it types \"e\"".
std::vector<std::string> DefinitionKeyWarnings(const std::string& definition);

}  // namespace kestro
