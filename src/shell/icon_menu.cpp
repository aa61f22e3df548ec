/*
 * Builds the notification icon's tooltip and menu tree, and maps a chosen menu id back to a
 * command. Each entry's id is its command's enum position plus one. IconMenuCommand reverses that
 * only for the commands in kOffered, so the menu built here and that list must name the same
 * commands.
 */
#include "shell/icon_menu.h"

#include "shell/hot_key_names.h"

namespace kestro {

namespace {

// Entry ids are the commands' numbers from 1 on, so that 0 stays "nothing chosen".
int IdOf(ProgramCommand command) { return static_cast<int>(command) + 1; }

// Only the three toggles in the Settings submenu pass a check mark.
IconMenuEntry Entry(const std::string& text, ProgramCommand command, bool checked = false) {
    IconMenuEntry e;
    e.text = text;
    e.id = IdOf(command);
    e.checked = checked;
    return e;
}

// A default-built entry, with none of the fields the helpers here set.
IconMenuEntry Separator() { return IconMenuEntry{}; }

IconMenuEntry Submenu(const std::string& text, std::vector<IconMenuEntry> entries) {
    IconMenuEntry e;
    e.text = text;
    e.submenu = std::move(entries);
    return e;
}

// Every command the menu offers; IconMenuCommand accepts these only.
constexpr ProgramCommand kOffered[] = {
    ProgramCommand::LookUp,        ProgramCommand::ChangeHotKey,        ProgramCommand::ToggleClipboardMode,
    ProgramCommand::ToggleThoroughfare, ProgramCommand::ToggleStartAtSignIn, ProgramCommand::SetUpHelp,
    ProgramCommand::Troubleshooting, ProgramCommand::About,             ProgramCommand::Close,
};

}  // namespace

std::string IconTooltip(const std::vector<HotKeyCombination>& lookupKeys) {
    std::string text = std::string(kIconProgramName) + "\n";
    if (lookupKeys.empty()) return text + "No hot key: double-click here to look up";
    text += lookupKeys.size() == 1 ? "Hot key: " : "Hot keys: ";
    for (std::size_t i = 0; i < lookupKeys.size(); ++i) {
        // Commas go between all but the last two keys, and "or" goes before the last: three keys
        // give "A, B or C", and two give "A or B".
        if (i > 0) text += i + 1 == lookupKeys.size() ? " or " : ", ";
        text += HotKeyText(lookupKeys[i]);
    }
    return text;
}

std::vector<IconMenuEntry> IconMenu(const IconMenuChecks& checks) {
    IconMenuEntry lookUp = Entry("&Look up", ProgramCommand::LookUp);
    // Look up is the only entry marked as the default.
    lookUp.isDefault = true;
    return {
        lookUp,
        Separator(),
        Submenu("&Settings",
                {
                    Entry("Change &hot key...", ProgramCommand::ChangeHotKey),
                    Entry("&Clipboard mode", ProgramCommand::ToggleClipboardMode, checks.clipboardMode),
                    Entry("&Thoroughfare search", ProgramCommand::ToggleThoroughfare, checks.thoroughfare),
                    Entry("Start at &sign-in", ProgramCommand::ToggleStartAtSignIn, checks.startAtSignIn),
                }),
        Submenu("&Help",
                {
                    Entry("&Set up Postcode Lookup for an application", ProgramCommand::SetUpHelp),
                    Entry("&Trouble Shooting", ProgramCommand::Troubleshooting),
                    Separator(),
                    Entry("&About Kestro Postcode Lookup...", ProgramCommand::About),
                }),
        Separator(),
        Entry("&Close", ProgramCommand::Close),
    };
}

// Since IdOf never yields 0, an id of 0 matches nothing. Ids of commands outside kOffered, such as
// ToggleTestServer, also give nothing.
std::optional<ProgramCommand> IconMenuCommand(int id) {
    for (ProgramCommand command : kOffered) {
        if (IdOf(command) == id) return command;
    }
    return std::nullopt;
}

}  // namespace kestro
