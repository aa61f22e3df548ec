/*
 * Registers the three activation hot keys (Win+S, Ctrl+F12, Win+G) and turns a pressed key's id
 * into the action LookupActivation carries out. Each control reports a failed registration through
 * ReportFailure. That logs every failure but shows the user at most one message for each
 * combination, and none for Win+G. The message names the other show-lookup hot key when that one
 * is registered.
 */
#include "shell/activation_hot_keys.h"

#include "common/logs.h"
#include "common/settings.h"
#include "common/user_files.h"
#include "platform/virtual_keys.h"
#include "shell/hot_key_names.h"

namespace kestro {

ActivationHotKeys::ActivationHotKeys(Services& services, HotKeys& keys, ServerUi& ui)
    : VBHotKey1(keys, kHotKeyId1, {kHotKeyWin, kVkS}),
      VBHotKey2(keys, kHotKeyId2, {kHotKeyCtrl, kVkF12}),
      VBHotKey3(keys, kHotKeyId3, {kHotKeyWin, kVkG}),
      services_(services),
      ui_(ui) {
    // The handlers are set before Apply and SetWinKey are called below, so a failure during those
    // calls is already reported.
    for (HotKeyControl* control : {&VBHotKey1, &VBHotKey2, &VBHotKey3}) {
        control->SetFailureHandler([this](const HotKeyControl& failed) { ReportFailure(failed); });
    }
    // The marker is read here, before anything is registered, so that plain Ctrl+F12 is never
    // taken (and never offered to the user) on a machine that has it switched off.
    if (MarkerSet(services_.files, services_.state, kSuppressCtrlF12Flag)) {
        // With the marker set, Ctrl+F12 goes through SetWinKey instead of being applied as plain
        // Ctrl+F12.
        VBHotKey2.SetWinKey(true);
    } else {
        VBHotKey2.Apply();
    }
    VBHotKey3.Apply();
}

// An unknown id gives None, which LookupActivation::HotKeyPressed ignores.
HotKeyAction ActivationHotKeys::HotKeyPressed(int id) const {
    switch (id) {
        case kHotKeyId1: return HotKeyAction::ShowLookup;
        case kHotKeyId2: return HotKeyAction::ShowLookupAfterCtrlRelease;
        case kHotKeyId3: return HotKeyAction::OpenSearchPage;
        default: return HotKeyAction::None;
    }
}

std::string ActivationHotKeys::FailureMessage(const HotKeyControl& failed) const {
    const HotKeyCombination& combination = failed.Combination();
    std::string text = "The hot key " + HotKeyText(combination) +
                       " can't be used: Windows or another program has already taken it.";
    if (combination == HotKeyCombination{kHotKeyWin, kVkS}) {
        text += " From Windows 10 on, Windows key+S opens Windows' own search.";
    }
    // When key 1 fails the alternative is key 2, and otherwise it is key 1. A key 3 failure never
    // gets here, because ReportFailure returns before asking for a message.
    const HotKeyControl& other = failed.Id() == kHotKeyId1 ? VBHotKey2 : VBHotKey1;
    if (other.Registered()) {
        text += "\r\n\r\nPress " + HotKeyText(other.Combination()) + " to call up " +
                services_.state.ProgramTitle + " instead.";
    }
    if (failed.Id() == kHotKeyId1) text += "\r\n\r\nYou can choose another hot key under 'Set Hot Keys'.";
    return text;
}

void ActivationHotKeys::ReportFailure(const HotKeyControl& failed) {
    const HotKeyCombination& combination = failed.Combination();
    WriteErrorLog(services_, "Hot key " + HotKeyText(combination) + " could not be registered");
    // Windows key + G only opens a web page: a missing one is not worth a message.
    if (failed.Id() == kHotKeyId3) return;
    // The log line above is written on every failure. The set, keyed by modifiers and virtual key,
    // lets each combination's message show once per object. If Win+S fails twice, it is logged
    // twice but shown once.
    if (!told_.insert({combination.modifiers, combination.virtualKey}).second) return;
    ui_.ShowMessage(FailureMessage(failed), MessageIcon::Exclamation, services_.state.ProgramTitle);
}

}  // namespace kestro
