#pragma once
// The speeds of a definition by the names the definitions editor offers, and the codes a definition
// string stores for them (field 2).
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct SpeedName {
    const char* name;
    int code;
};

// Every name the editor offers, in its order.
const std::vector<SpeedName>& SpeedNames();

// The code stored for a name. A name the editor doesn't offer is stored as 1 ("Each Key"), except a
// whole number, which is a code of its own (the default definition's 30) and kept.
int SpeedCodeOfName(std::string_view name);

// The name the editor shows for a stored code; the code itself, as text, when no name has it.
std::string SpeedNameOfCode(int code);

}  // namespace kestro
