#pragma once
// Calling the lookup window up (ShowMeNow) and putting it away (HideMeNow). Every appearance of the
// window goes through ShowMeNow: a hot key, a command from another program (mail slot or DDE), or
// the settings prompt given up. It resets the window, finds out which application the user came
// from and which definition applies to it, labels the paste buttons after it, and has the focus
// grab bring the window to the front with the focus in the search box.
#include <string>

#include "common/services.h"
#include "delivery/returned_data.h"
#include "interfacing/interface_defs.h"
#include "interfacing/window_description.h"
#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"
#include "platform/clipboard.h"
#include "platform/keyboard_input.h"
#include "platform/keyboard_layout.h"
#include "platform/own_window.h"
#include "platform/window_timers.h"
#include "platform/window_tree.h"
#include "server/program_identity.h"
#include "server/server_ui.h"
#include "shell/activation_hot_keys.h"
#include "lookup/activation_state.h"

namespace kestro {

// The support line the window caption offers when the application has no definition.
inline constexpr const char* kSupportTelephone = "0808 157 0123";
inline constexpr const char* kNotDefinedCaptionStart = "Kestro Postcode: Application not defined, need help";
// The end of the caption over an application run as administrator, after its name.
inline constexpr const char* kElevatedTargetCaptionEnd = " runs as administrator: the address will be put on the clipboard instead";
// The web search engine that Windows key + G opens.
inline constexpr const char* kSearchEnginePage = "https://www.google.com/";

// The program's other windows, as far as an activation deals with them; nothing by default.
class ActivationWindows {
public:
    virtual ~ActivationWindows() = default;
    // Unloads the first-run waiting window when it is loaded.
    virtual void UnloadFirstRunSplash() {}
    // Closes the splash window when it shows.
    virtual void CloseSplash() {}
    // When the definitions editor is open: saves its pending changes and shows them afresh.
    virtual void SaveAndRefreshDefinitionsEditor() {}
    // When the advanced-search frame is visible: resets it, as its close button does.
    virtual void ResetAdvancedSearch() {}
};

// What an activation works with.
struct ActivationServices {
    Services& services;
    InterfaceDefClass& definitions;
    ProgramIdentityClass& programIdentity;
    WindowTree& windows;
    KeyboardLayout& keyboardLayout;
    KeyboardInput& keyboard;
    Clipboard& clipboard;
    KeyDownFn isKeyDown;
    OwnWindow& window;
    WindowTimers& timers;
    ServerUi& ui;
    ActivationWindows& otherWindows;
};

// True when a definition asks for the focus probe: more than eight comma fields, and field 7 (the
// option letters, counted from 0) holds "C".
bool WantsFocusProbe(const std::string& definition);

// The window caption for an application without a definition.
std::string NotDefinedCaption();

class LookupActivation {
public:
    LookupActivation(const ActivationServices& services, ActivationState& state, LookupWindowState& window)
        : s_(services), state_(state), window_(window) {}

    // Calls the lookup window up. A non-empty command comes from another program: the caller is
    // told (through ReturnedData) that the lookup runs, and the chosen address will go back to it
    // instead of being typed ("COMOBJECT"). A "/play" command also names the application and may
    // ask for a search; the window description and the matching are skipped then. With
    // waitForCtrlRelease the window description waits until Ctrl (of Ctrl+F12) is up.
    void ShowMeNow(const std::string& command, bool waitForCtrlRelease);

    // Puts the window away when it shows: the results list is emptied, and the search box too
    // unless keepText is set; the set-up button and the help label are hidden.
    void HideMeNow(bool keepText);

    // A hot-key press (ActivationHotKeys::HotKeyPressed gives the action).
    void HotKeyPressed(HotKeyAction action);

    // A tick of the focus grab, the tip timer or the follow-up search; false for another timer.
    bool TimerTick(int timerId);

    // The tips with the texts of the current activation; EndTips stops them.
    void StartTips();
    void EndTips();

    // What the follow-up search of a command searches with; without it the follow-up search only
    // puts the commanded text into the search box.
    void UseFind(FindServices* find) { find_ = find; }

private:
    void Reset();
    void ApplyPlayCommand(const std::string& command);
    void DescribeTarget();
    void FocusProbe();
    void LabelWindow();
    void FocusGrab();
    void FollowUpSearch();

    ActivationServices s_;
    ActivationState& state_;
    LookupWindowState& window_;
    FindServices* find_ = nullptr;
};

}  // namespace kestro
