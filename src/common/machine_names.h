#pragma once
// The computer's and the signed-in user's names as the logs and the server requests carry them.
#include <string>

#include "platform/system_info.h"

namespace kestro {

// Up to 255 characters, cut at the first NUL.
std::string ComputerNameText(SystemInfo& system);
std::string UserNameText(SystemInfo& system);

}  // namespace kestro
