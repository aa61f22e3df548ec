#pragma once
// The menu entries and buttons that the program answers, of the lookup window and of the icon in
// the notification area; each window maps its controls to them.
namespace kestro {

enum class ProgramCommand {
    Close,               // Settings > Close: ends the program after the user confirms
    ChangeHotKey,        // Settings > Change hot key
    ToggleThoroughfare,  // Settings > Thoroughfare search
    ToggleTestServer,    // Settings > Use test server
    SetUpHelp,           // the set-up button, the help label, Help > How to set up
    Troubleshooting,     // Help > Troubleshooting
    DemoVideo,           // Help > Demo video
    BuyCredits,          // the buy-credits button and menu entry
    TipClicked,          // the tips label
    AdvancedSearch,      // the Advanced button: the advanced search panel
    UpdateLists,         // Help > Update lists: the advanced search's lookup lists
    DefinitionsEditor,   // Settings > Application definitions: the editor, behind its access prompt
    ChangePassword,      // Settings > Change password
    ChangeAddress,       // Settings > Change e-mail address
    ChargingOption,      // Settings > Charging option: how the account pays, and where to change it
    About,               // Help > About
    Uninstall,           // Help > Uninstall this program: how to
    Upgrade,             // Help > Upgrade, shown when a search announced a newer program
    LookUp,              // the icon's Look up: as the hot key, over the application in front
    ToggleClipboardMode, // the icon's Settings > Clipboard mode (UseClipboard in ProgramIdentity.xml)
    ToggleStartAtSignIn, // the icon's Settings > Start at sign-in
};

}  // namespace kestro
