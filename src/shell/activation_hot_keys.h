#pragma once
// The three hot keys of the main window: VBHotKey1, the user's own activation key (zHotKey applies
// it; Windows key + S by default); VBHotKey2, Ctrl+F12, with the Windows key added when
// SuppressCtrlF12.flg is present; VBHotKey3, Windows key + G, which opens a web search engine.
// A combination that can't be registered is logged, and for an activation key the user is told
// once which combination failed and which one works instead.
#include <set>
#include <utility>

#include "common/services.h"
#include "server/server_ui.h"
#include "shell/hot_key_control.h"

namespace kestro {

// The numbers the hot keys are registered under.
inline constexpr int kHotKeyId1 = 1;
inline constexpr int kHotKeyId2 = 2;
inline constexpr int kHotKeyId3 = 3;

// What a hot-key press asks for.
enum class HotKeyAction {
    None,
    ShowLookup,                  // ShowMeNow with an empty command
    ShowLookupAfterCtrlRelease,  // the same, once Ctrl (of Ctrl+F12) is released
    OpenSearchPage,              // a beep and a web search engine's home page
};

class ActivationHotKeys {
public:
    // Registers VBHotKey2 and VBHotKey3; VBHotKey1 is registered when zHotKey applies it.
    ActivationHotKeys(Services& services, HotKeys& keys, ServerUi& ui);
    ActivationHotKeys(const ActivationHotKeys&) = delete;
    ActivationHotKeys& operator=(const ActivationHotKeys&) = delete;

    HotKeyControl VBHotKey1;
    HotKeyControl VBHotKey2;
    HotKeyControl VBHotKey3;

    // Takes plain Ctrl+F12 away: only Windows key + Ctrl + F12 activates through VBHotKey2.
    void SuppressCtrlF12() { VBHotKey2.SetWinKey(true); }

    // The action of a press of the hot key registered under the number.
    HotKeyAction HotKeyPressed(int id) const;

    // The message the user gets when an activation key can't be registered.
    std::string FailureMessage(const HotKeyControl& failed) const;

private:
    void ReportFailure(const HotKeyControl& failed);

    Services& services_;
    ServerUi& ui_;
    std::set<std::pair<std::uint32_t, std::uint32_t>> told_;  // combinations the user was told about
};

}  // namespace kestro
