#pragma once
// One element of a lookup server's reply, read by tag name.
#include <string>
#include <string_view>

#include "common/tags.h"

namespace kestro {

// The text of the first <name>...</name> of the reply; empty when the reply has none.
inline std::string ReplyElement(std::string_view reply, const char* name) {
    return GetBetweenTags(std::string("<") + name + ">", reply, std::string("</") + name + ">");
}

}  // namespace kestro
