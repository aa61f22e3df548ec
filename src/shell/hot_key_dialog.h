#pragma once
// The hot-key dialog ("Set Hot Keys"): four modifier boxes, the key list, Reset and the accepting
// button. The dialog window only renders this state and hands the user's clicks back.
#include <array>
#include <string>
#include <vector>

#include "shell/hot_key.h"

namespace kestro {

// The boxes in the dialog's order.
enum HotKeyBox { kBoxShift = 0, kBoxCtrl = 1, kBoxAlt = 2, kBoxWindowsKey = 3 };

struct HotKeyDialogState {
    std::string Caption = "Set Hot Keys";
    std::string FrameCaption = "Hot Key";
    std::array<std::string, 4> BoxCaptions{"Shift", "Ctrl", "Alt", "Windows Key"};
    std::array<bool, 4> Boxes{};      // ticked
    std::string KeyLabel = "Key:";
    std::vector<std::string> KeyList;  // Combo1's entries
    std::string Key;                   // Combo1's text
    std::string AcceptCaption = "OK";  // Command1
    std::string ResetCaption = "Reset";  // Command2
    std::vector<std::string> Notes;
};

// The dialog as it opens (Form_Load): the boxes and the key of the stored combination. The window
// makes itself top-most.
HotKeyDialogState OpenHotKeyDialog(const zHotKey& hotKey);

// Reset (Command2): Windows key + S in the dialog only; nothing is stored until the user accepts.
void ResetHotKeyDialog(HotKeyDialogState& dialog);

// Accepting (Command1): the boxes and the key become the stored combination, which is saved and
// applied at once. True when it was saved. The window closes itself afterwards.
bool AcceptHotKeyDialog(const HotKeyDialogState& dialog, zHotKey& hotKey);

}  // namespace kestro
