/*
 * Takes the computer and user names from the system, drops everything from the first NUL in each,
 * and keeps at most 255 characters.
 */
#include "common/machine_names.h"

#include "common/text_utils.h"

namespace kestro {

namespace {

std::string NameText(std::string name) {
    const size_t nul = name.find('\0');
    if (nul != std::string::npos) name.erase(nul);
    return FirstChars(name, 255);
}

}  // namespace

std::string ComputerNameText(SystemInfo& system) { return NameText(system.ComputerName()); }

std::string UserNameText(SystemInfo& system) { return NameText(system.UserName()); }

}  // namespace kestro
