/*
 * Moves a zHotKey's combination into the hot-key dialog's state and back. Opening fills the boxes
 * and the key text, Reset touches only the dialog, and accepting writes both into the zHotKey and
 * saves it.
 */
#include "shell/hot_key_dialog.h"

#include "common/numbers.h"
#include "shell/hot_key_names.h"

namespace kestro {

HotKeyDialogState OpenHotKeyDialog(const zHotKey& hotKey) {
    HotKeyDialogState dialog;
    dialog.KeyList = HotKeyNames();
    dialog.Notes = {
        "Windows 10: The assignment of the Windows Key + [Key] alone will not work",
        "This will override the [Windows] + S key assignment.",
        "Ctrl + F12 cannot be altered.",
        "Some key combinations may not work, please experiment.",
        "Other machines on the network will not see changes, until rebooted",
    };
    dialog.Boxes[kBoxShift] = hotKey.KeyShift;
    dialog.Boxes[kBoxCtrl] = hotKey.KeyCtrl;
    dialog.Boxes[kBoxAlt] = hotKey.KeyAlt;
    dialog.Boxes[kBoxWindowsKey] = hotKey.KeyWin;
    // A KeyMain that is no number counts as 0, which shows as "S".
    dialog.Key = TranslateComboFromKey(WholeNumber32(hotKey.KeyMain).value_or(0));
    return dialog;
}

// These match zHotKey's own defaults: the Windows key alone, with "S" as the main key, code 83.
void ResetHotKeyDialog(HotKeyDialogState& dialog) {
    dialog.Boxes[kBoxShift] = false;
    dialog.Boxes[kBoxCtrl] = false;
    dialog.Boxes[kBoxAlt] = false;
    dialog.Boxes[kBoxWindowsKey] = true;
    dialog.Key = "S";
}

bool AcceptHotKeyDialog(const HotKeyDialogState& dialog, zHotKey& hotKey) {
    hotKey.KeyShift = dialog.Boxes[kBoxShift];
    hotKey.KeyCtrl = dialog.Boxes[kBoxCtrl];
    hotKey.KeyAlt = dialog.Boxes[kBoxAlt];
    hotKey.KeyWin = dialog.Boxes[kBoxWindowsKey];
    // A Key that names no key stores an empty KeyMain, which Save still writes; applying it then
    // leaves the control's main key as it was.
    const auto code = TranslateHotFromCombo(dialog.Key);
    hotKey.KeyMain = code ? std::to_string(*code) : std::string();
    return hotKey.Save();
}

}  // namespace kestro
