#pragma once
// The about box's text: the program's version, the account, the server it talks to, its data mode,
// and the licences of what the Windows program is built with.
#include <string>

#include "lookup/session.h"

namespace kestro {

std::string AboutText(const Session& session);

}  // namespace kestro
