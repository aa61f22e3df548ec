#pragma once
// What an activation of the lookup window leaves for the lookup that follows it. The matched
// definition itself (CurrentDefinition, AppDescription, SecondButtonDescription,
// AppDescriptionVariant, CurrentDefID) stays in the definitions object, and the window description
// in ProgramState::WindowInfo.
#include <cstdint>
#include <optional>
#include <string>

#include "lookup/tips.h"
#include "platform/clipboard.h"

namespace kestro {

struct ActivationState {
    // The definition asks for the focus probe ("zxz" typed into the target to find its field).
    bool FocusProbeWanted = false;
    // A command asked for thoroughfare data ("T" among its flags).
    bool CommandFlagT = false;
    // The record request asks for the extra fields (a command's "-1").
    bool ExtraDataFlag = false;
    // Sent as the ho value of the requests; set by a command.
    std::string HostTag;
    // The search a command asked for, run by the follow-up search timer.
    std::string FollowUpSearch;
    // Activations since the last one from an application without a definition.
    std::int32_t ActivationCount = 0;
    // The clipboard's text when the window came up for a keystroke or clipboard target.
    std::string ClipboardAtActivation;
    // Everything on the clipboard then, put back whole after a delivery that used the clipboard;
    // nothing when it couldn't be read.
    std::optional<ClipboardContent> ClipboardContentAtActivation;
    // The application the window came up over runs with higher rights than ours (as administrator):
    // the system would drop every key typed into it, so the address goes on the clipboard instead.
    bool TargetElevated = false;
    // The running applications (upper case) when the window came up; the address selection
    // compares them with the ones it finds, to notice that the user switched windows.
    std::string RunningAppsAtActivation;
    TipList Tips;
};

}  // namespace kestro
