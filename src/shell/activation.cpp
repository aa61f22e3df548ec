#include "shell/activation.h"

#include <cstdint>

#include "common/logs.h"
#include "common/settings.h"
#include "common/text_case.h"
#include "interfacing/send_keys.h"
#include "lookup/find.h"
#include "lookup/thoroughfare_frame.h"
#include "platform/virtual_keys.h"
#include "shell/play_command.h"
#include "lookup/window_timer_ids.h"

namespace kestro {

namespace {

const char kAnything[] = "Anything";  // the description of the default definition
const char kNotDefined[] = "not defined";
const char kCommandDefinition[] = "COMOBJECT";
const char kFocusMarker[] = "zxz";
const char kRemoveFocusMarker[] = "{BACKSPACE}{BACKSPACE}{BACKSPACE}";
constexpr double kFocusMarkerPauseSeconds = 0.05;
// Activations with a defined application after which the set-up button is no longer shown.
constexpr std::int32_t kSetUpButtonActivations = 20;

std::string WithoutAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '&') out += c;
    }
    return out;
}

}  // namespace

bool WantsFocusProbe(const std::string& definition) {
    std::size_t field = 0;
    std::size_t start = 0;
    std::string options;
    for (;;) {
        const std::size_t comma = definition.find(',', start);
        if (field == 7) options = definition.substr(start, comma == std::string::npos ? comma : comma - start);
        if (comma == std::string::npos) break;
        ++field;
        start = comma + 1;
    }
    const std::size_t fields = field + 1;
    return fields > 8 && options.find('C') != std::string::npos;
}

std::string NotDefinedCaption() {
    return std::string(kNotDefinedCaptionStart) + "? Call support on " + kSupportTelephone;
}

void LookupActivation::ShowMeNow(const std::string& command, bool waitForCtrlRelease) {
    ProgramState& program = s_.services.state;
    InterfaceDefClass& defs = s_.definitions;

    program.CurrentStep = "ShowMeNow : 1 Reset ";
    Reset();

    bool described = true;
    if (!command.empty()) {
        program.CurrentStep = "ShowMeNow : 2 Command ";
        SaveSetting(s_.services.registry, kReturnedDataSection, kReturnedDataKey,
                    kCommandRunningStatus + std::to_string(s_.window.Id()));
        defs.CurrentDefinition = kCommandDefinition;
        if (IsPlayCommand(command)) {
            ApplyPlayCommand(command);
            described = false;
        }
    }

    if (described) {
        program.CurrentStep = "ShowMeNow : 3 Describe window ";
        if (waitForCtrlRelease) WaitForKeyRelease(s_.isKeyDown, kVkControl, s_.services.clock);
        DescribeTarget();
        program.CurrentStep = "ShowMeNow : 4 Match definition ";
        defs.ProcessWindowInformation(program.WindowInfo);
        // A command's answer goes back to its caller, whatever the application in front: the
        // match only names the application.
        if (!command.empty()) defs.CurrentDefinition = kCommandDefinition;
        program.CurrentStep = "ShowMeNow : 5 Focus probe ";
        FocusProbe();
    }

    program.CurrentStep = "ShowMeNow : 6 Show window ";
    s_.otherWindows.CloseSplash();
    s_.otherWindows.SaveAndRefreshDefinitionsEditor();
    s_.window.Show();
    s_.otherWindows.ResetAdvancedSearch();
    s_.window.ProcessPendingEvents();

    program.CurrentStep = "ShowMeNow : 7 Label window ";
    LabelWindow();

    program.CurrentStep = "ShowMeNow : 8 Focus ";
    s_.timers.Start(kFocusGrabTimer, kFocusGrabMs);
}

void LookupActivation::Reset() {
    state_.ClipboardAtActivation.clear();
    state_.ClipboardContentAtActivation.reset();
    window_.LastDeliveredRow = -1;
    window_.UpdateListMenuVisible = false;
    s_.otherWindows.UnloadFirstRunSplash();
    window_.DemoVideoMenuVisible = false;
    DisplayThoroughfareReset(window_);
    window_.InfoLabelVisible = false;
    window_.TipsColour = LabelColour::ButtonFace;
    window_.TipsUnderline = false;
    window_.TipsLink.clear();
    window_.txtFind.clear();
    window_.lstItems.clear();
    window_.SelectedRow = -1;
    window_.Label9.clear();
    // The window comes up with the caret in the search box, whatever had the focus when it was put
    // away, so that what the user types at once goes there; the focus grab only makes sure of it.
    window_.Focus = FocusTarget::SearchBox;
    // What a command asked for holds for its own lookup only.
    state_.ExtraDataFlag = false;
    state_.CommandFlagT = false;
    state_.HostTag.clear();
    state_.FocusProbeWanted = false;
}

void LookupActivation::ApplyPlayCommand(const std::string& command) {
    const PlayCommand play = ParsePlayCommand(command);
    InterfaceDefClass& defs = s_.definitions;
    state_.CommandFlagT = play.FlagT;
    if (!play.FollowUpSearch.empty()) {
        state_.FollowUpSearch = play.FollowUpSearch;
        s_.timers.Start(kFollowUpSearchTimer, kFollowUpSearchMs);
    }
    defs.AppDescription = play.AppDescription;
    state_.ExtraDataFlag = play.ExtraData;
    defs.SecondButtonDescription.clear();
    defs.AppDescriptionVariant = defs.AppDescription;
    state_.HostTag = play.HostTag;
    defs.CurrentDefinition = kCommandDefinition;
}

void LookupActivation::DescribeTarget() {
    // The lookup window itself is never the target: called up while it is in front (a command
    // arriving, a hot key pressed in it), it keeps the description of the application it was
    // called up from.
    const WindowId target = s_.windows.ForegroundWindow();
    if (target == s_.window.Id()) return;
    CollectWindowInformation(s_.windows, s_.services.state.WindowInfo);
    state_.TargetElevated = RunsWithHigherRights(s_.windows, target);
}

void LookupActivation::FocusProbe() {
    state_.FocusProbeWanted = WantsFocusProbe(s_.definitions.CurrentDefinition);
    if (!state_.FocusProbeWanted || s_.programIdentity.UseClipboard == "1") return;
    std::string error;
    if (!SendKeys(kFocusMarker, true, s_.keyboardLayout, s_.keyboard, &error)) {
        WriteErrorLog(s_.services, "Focus marker not typed: " + error);
        return;
    }
    s_.services.clock.Sleep(kFocusMarkerPauseSeconds);
    // The same application described again: the field with the focus now carries the marker,
    // which the definitions' text conditions can look for and which gives the focus position.
    DescribeTarget();
    s_.definitions.ProcessWindowInformation(s_.services.state.WindowInfo);
    if (s_.programIdentity.UseClipboard != "1") {
        SendKeys(kRemoveFocusMarker, true, s_.keyboardLayout, s_.keyboard);
    }
}

void LookupActivation::LabelWindow() {
    InterfaceDefClass& defs = s_.definitions;
    const ProgramIdentityClass& identity = s_.programIdentity;
    const std::string pasteHint = identity.PasteHint + WithoutAmpersands(defs.AppDescription);

    window_.PasteButtonCaption = identity.PasteCaptionPrefix + defs.AppDescription + " (Left Dbl Click)";
    if (defs.AppDescriptionVariant == kAnything) {
        defs.AppDescriptionVariant = kNotDefined;
        window_.Caption = NotDefinedCaption();
    } else {
        window_.Caption = identity.ServiceCaptionPrefix + "'" + defs.AppDescriptionVariant + "'";
    }
    window_.InfoLabel = pasteHint;
    window_.InfoLabelVisible = true;

    if (identity.UseClipboard == "1") {
        window_.PasteButtonCaption = "Copy to Clipboard (Left Dbl Click)";
        window_.InfoLabel.clear();
    }

    const std::string& definition = defs.CurrentDefinition;
    if (definition == "MAXIMISER_DDE") {
        window_.PasteButtonCaption = "Contact Address (left Dbl Click)";
    } else if (definition == "GOLDMINE_DDE") {
        window_.PasteButtonCaption = "Main Contact Address (left Dbl Click)";
    } else if (definition == "ACT_DDE") {
        window_.PasteButtonCaption = "Main Contact Address (left Dbl Click)";
        defs.SecondButtonDescription = "Personal Address";
    } else if (definition != kCommandDefinition) {
        if (auto text = s_.clipboard.GetText()) state_.ClipboardAtActivation = *text;
        state_.ClipboardContentAtActivation = s_.clipboard.GetContent();
    }

    window_.TwoPasteButtons = !defs.SecondButtonDescription.empty();
    if (window_.TwoPasteButtons) {
        window_.PasteButton1Caption = identity.PasteCaptionPrefix + defs.AppDescription;
        window_.PasteButton2Caption = identity.PasteCaptionPrefix + defs.SecondButtonDescription;
        window_.InfoLabel = pasteHint;
    }

    state_.RunningAppsAtActivation = UpperCaseText(RunningAppsText(s_.windows));

    if (state_.TargetElevated && definition != kCommandDefinition) {
        const std::string name =
            defs.AppDescriptionVariant == kNotDefined ? std::string("This application") : "'" + defs.AppDescriptionVariant + "'";
        window_.Caption = name + kElevatedTargetCaptionEnd;
        window_.InfoLabel = window_.Caption;
        window_.InfoLabelVisible = true;
    }

    if (defs.AppDescriptionVariant == kNotDefined) {
        window_.SetUpButtonVisible = true;
        window_.ResultsFrameVisible = false;
        window_.HelpLabel = "How do I set-up Postcode Lookup to work with this application?";
        window_.HelpLabelColour = LabelColour::Red;
        window_.HelpLabelVisible = true;
        state_.ActivationCount = 0;
    } else {
        if (state_.ActivationCount > kSetUpButtonActivations) window_.SetUpButtonVisible = false;
        window_.HelpLabelColour = LabelColour::HighlightText;
        window_.ResultsFrameVisible = true;
        window_.HelpLabelVisible = false;
        StartTips();
        if (state_.ActivationCount < INT32_MAX) ++state_.ActivationCount;
    }
}

void LookupActivation::HideMeNow(bool keepText) {
    s_.timers.Stop(kFocusGrabTimer);
    if (!s_.window.IsShowing()) return;
    s_.window.Hide();
    window_.lstItems.clear();
    window_.SelectedRow = -1;
    if (!keepText) window_.txtFind.clear();
    window_.SetUpButtonVisible = false;
    window_.HelpLabelVisible = false;
}

void LookupActivation::HotKeyPressed(HotKeyAction action) {
    switch (action) {
        case HotKeyAction::ShowLookup: ShowMeNow("", false); break;
        case HotKeyAction::ShowLookupAfterCtrlRelease: ShowMeNow("", true); break;
        case HotKeyAction::OpenSearchPage:
            s_.ui.Beep();
            s_.ui.OpenPage(kSearchEnginePage);
            break;
        case HotKeyAction::None: break;
    }
}

bool LookupActivation::TimerTick(int timerId) {
    switch (timerId) {
        case kFocusGrabTimer: FocusGrab(); return true;
        case kTipTimer: NextTip(state_.Tips, window_); return true;
        case kFollowUpSearchTimer: FollowUpSearch(); return true;
        default: return false;
    }
}

void LookupActivation::StartTips() {
    const TipTexts texts{s_.services.state.ProgramTitle, s_.programIdentity.PostcodeCaption,
                         s_.definitions.AppDescriptionVariant};
    kestro::StartTips(state_.Tips, texts, window_, s_.timers);
}

void LookupActivation::EndTips() { kestro::EndTips(s_.timers); }

void LookupActivation::FocusGrab() {
    s_.timers.Stop(kFocusGrabTimer);
    // A window put away before its grab came (an address chosen at once) stays away: the grab would
    // pull it back over the application the address is being typed into.
    if (!s_.window.IsShowing()) return;
    s_.window.ProcessPendingEvents();
    s_.window.MakeTopMost();
    // A refused foreground (see OwnWindow) is taken with a click into the window.
    if (!s_.window.TakeForeground()) s_.window.ClickPictureArea();
    // A command's search and this grab are both due 100 ms after the activation, in either order.
    // When the search came first its rows keep the focus it gave them, so that Enter chooses a row
    // instead of searching again.
    if (window_.lstItems.empty()) window_.Focus = FocusTarget::SearchBox;
}

void LookupActivation::FollowUpSearch() {
    s_.timers.Stop(kFollowUpSearchTimer);
    window_.txtFind = state_.FollowUpSearch;
    if (find_) Find(window_, false, *find_);
}

}  // namespace kestro
