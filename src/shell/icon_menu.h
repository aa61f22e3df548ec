#pragma once
// What the program's icon in the notification area says and offers: its tooltip (the program and
// the hot keys that call the lookup window up), and its menu, whose entries are commands of the
// resident program. The icon only shows them; the choice comes back as a command.
#include <optional>
#include <string>
#include <vector>

#include "platform/hot_keys.h"
#include "platform/notify_icon.h"
#include "shell/program_command.h"

namespace kestro {

inline constexpr const char* kIconProgramName = "Kestro Postcode Lookup";

// The options the menu shows with a check mark.
struct IconMenuChecks {
    bool clipboardMode = false;
    bool thoroughfare = false;
    bool startAtSignIn = false;
};

// The program's name, then on a second line the combinations that call the lookup window up now
// (those the system gave the program), or how to look up without one.
std::string IconTooltip(const std::vector<HotKeyCombination>& lookupKeys);

// Look up (the default), Settings, Help and Close.
std::vector<IconMenuEntry> IconMenu(const IconMenuChecks& checks);

// The command of a chosen entry; nothing for 0 (the menu was left) or an unknown id.
std::optional<ProgramCommand> IconMenuCommand(int id);

}  // namespace kestro
