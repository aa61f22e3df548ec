#include "shell/resident_program.h"

#include "common/logs.h"
#include "common/numbers.h"
#include "common/user_files.h"
#include "interfacing/send_keys.h"
#include "lookup/credit_status.h"
#include "lookup/find.h"
#include "lookup/stop_button.h"
#include "lookup/tips.h"
#include "shell/about_text.h"
#include "lookup/window_timer_ids.h"
#include "server/charge_option.h"
#include "shell/command_channel.h"
#include "shell/icon_menu.h"
#include "shell/sign_in_start.h"
#include "shell/thoroughfare_option.h"

namespace kestro {

namespace {

const char kCloseQuestion[] = "Are you sure you want to close?";

}  // namespace

ResidentProgram::ResidentProgram(ProgramState& state, LookupWindowState& window, const ResidentPlatform& platform)
    : state_(state),
      window_(window),
      p_(platform),
      dialogs_(platform.dialogs),
      session_(state, platform.session),
      editor_(session_.definitions, session_.programIdentity, session_.services),
      advanced_(AdvSearchServices{session_.link, session_.talk, session_.identity, platform.timers, platform.dialogs,
                                  window.Caption}),
      lookupActivation_(ActivationServices{session_.services, session_.definitions, session_.programIdentity,
                                           p_.windows, p_.keyboardLayout, p_.keyboard, p_.clipboard, p_.isKeyDown,
                                           p_.window, p_.timers, p_.session.ui, *this},
                        activation_, window_),
      find_{session_, *this, p_.timers, activation_},
      desktop_{p_.session.clock, p_.clipboard, p_.mouse,
               [this](const std::string& keys) { return SendKeysToTarget(keys); },
               [this] { p_.window.ProcessPendingEvents(); }, &p_.windows, p_.console},
      fetcher_(session_.talk),
      crm_(session_.services, p_.dde),
      playback_(session_.definitions, desktop_, playbackWindow_, state.WindowInfo,
                [this](const std::string& definition, const std::string& windowDef, const std::string& description,
                       const std::string& title, const std::string& windowText) {
                    return UploadDefinition(definition, windowDef, description, title, windowText);
                }),
      selection_{session_.services, session_.programIdentity, session_.identity, session_.definitions, activation_,
                 session_.addresses, p_.clipboard, fetcher_, crm_, playback_, *this,
                 [this] { return RunningAppsText(p_.windows); }} {
    // A fetch lets the window's events run, so that STOP and the timers stay alive while it waits.
    session_.transport.ProcessEvents = [this] { p_.window.ProcessPendingEvents(); };
    // Find while the list has the focus chooses the selected row, as the first paste button does.
    find_.selectAddress = [this](int) { ChooseRow(1); };
    find_.processEvents = [this] { p_.window.ProcessPendingEvents(); };
    find_.advancedSearch = this;
    // A leaf of the advanced search's tree is fetched and delivered as a row is, with its identifier.
    advanced_.SetAddressSelection([this](const std::string& id, std::string& error) {
        const SelectionResult result = SelectAddress(selection_, window_, 0, id);
        if (result == SelectionResult::Delivered) return true;
        error = result == SelectionResult::WindowSwitched ? SwitchedWindowsMessage()
                                                           : "The address record could not be fetched.";
        return false;
    });
    // The search a command asks for runs as the Find button's does.
    lookupActivation_.UseFind(&find_);
    // The command poll runs for the program's whole life; the slot it reads exists from start-up on.
    p_.timers.Start(kMailSlotPollTimer, kMailSlotPollMs);
}

ResidentProgram::~ResidentProgram() = default;

void ResidentProgram::UseLocalData(LocalAddressLookup& lookup, LocalRecordSource& records) {
    find_.localData = &lookup;
    selection_.local = &records;
}

void ResidentProgram::Resident(const MainWindowSetup& setup) {
    window_.ThoroughfareChecked = setup.thoroughfareChecked;
    changedFiles_.Remember();
    advanced_.SetPath(UserFolder(state_));
    // Companion programs may also send their commands as DDE executes, once the program is resident.
    linkStarted_ = p_.commandLink.Start(kDdeApplication, kDdeTopic);
    if (!linkStarted_) {
        WriteErrorLog(session_.services, "The DDE command link could not be started", kDdeApplication, kDdeTopic);
    }
    if (!p_.executablePath.empty()) ApplyStartAtSignInChoice(p_.session.registry, p_.executablePath);
    UpdateIcon();
}

void ResidentProgram::Find() {
    find_.thoroughfareChecked = window_.ThoroughfareChecked;
    Command6_Click(window_, find_);
}

bool ResidentProgram::ReadyToDeliver() {
    if (copyWindowOpen_) {
        dialogs_.BringCopyWindowToFront();
        return false;
    }
    const WindowInformation& info = state_.WindowInfo;
    playbackWindow_ = PlaybackWindow{activation_.FocusProbeWanted, info.WindowLeft, info.WindowTop,
                                     info.FocusLeft,              info.FocusTop,   info.TargetWindow};
    return true;
}

void ResidentProgram::ChooseRow(int pasteButton) {
    // The second paste button checks that there is something to paste first.
    if (pasteButton == 2 && window_.SelectedRow < 0 && !window_.ThoroughfareFrameVisible) {
        p_.session.ui.ShowMessage("Please select address first!", MessageIcon::Information, state_.ProgramTitle);
        return;
    }
    if (ReadyToDeliver()) SelectAddress(selection_, window_, pasteButton, "");
}

void ResidentProgram::ListFocus(bool hasFocus) {
    if (hasFocus) {
        lstItems_GotFocus(window_);
    } else {
        lstItems_LostFocus(window_);
    }
}

void ResidentProgram::Command(ProgramCommand command) {
    switch (command) {
    case ProgramCommand::Close:
        lookupActivation_.HideMeNow(true);
        if (p_.session.ui.AskYesNo(kCloseQuestion, "")) {
            ending_ = true;
            dialogs_.DestroyLookupWindow();
        }
        break;
    case ProgramCommand::DefinitionsEditor:
        OpenDefinitionsEditor();
        break;
    case ProgramCommand::ChangeHotKey:
        if (userHotKey_) dialogs_.ChangeHotKey(*userHotKey_);
        UpdateIcon();
        break;
    case ProgramCommand::LookUp:
        LookUpOver(p_.windows.ForegroundWindow());
        break;
    case ProgramCommand::ToggleClipboardMode:
        ToggleClipboardMode();
        break;
    case ProgramCommand::ToggleStartAtSignIn:
        if (!p_.executablePath.empty() &&
            !SetStartAtSignIn(p_.session.registry, !StartsAtSignIn(p_.session.registry), p_.executablePath)) {
            WriteErrorLog(session_.services, "The Run key's value could not be changed", kRunValueName);
        }
        break;
    case ProgramCommand::ToggleThoroughfare:
        window_.ThoroughfareChecked = !window_.ThoroughfareChecked;
        WriteThoroughfareOption(session_.services.registry, window_.ThoroughfareChecked);
        break;
    case ProgramCommand::ToggleTestServer:
        window_.TestServerChecked = session_.addresses.BaseAddress() != session_.addresses.Bases().test;
        session_.addresses.SetTestServer(window_.TestServerChecked);
        // Back on the live server the maker's own entry goes; either way the status line says
        // which server the account now talks to.
        if (!window_.TestServerChecked) window_.MakerMenuVisible = false;
        window_.Label9 = (window_.TestServerChecked ? "Test server: " : "Live server: ") + session_.addresses.BaseAddress();
        window_.Label9Red = false;
        window_.Label9Visible = true;
        break;
    case ProgramCommand::ChangePassword:
        dialogs_.ChangePassword(session_);
        break;
    case ProgramCommand::ChangeAddress:
        dialogs_.ChangeAddress(session_);
        break;
    case ProgramCommand::ChargingOption:
        if (dialogs_.ShowChargingOption(ChargeOptionWindowText(session_.identity.COID, session_.identity.CustomerChargeOption)))
            OpenPage("ManageAccount");
        break;
    case ProgramCommand::About:
        dialogs_.ShowAbout(AboutText(session_));
        break;
    case ProgramCommand::Uninstall:
        p_.session.ui.ShowMessage(UninstallMessage(state_.InstallPath), MessageIcon::Information, state_.ProgramTitle);
        break;
    case ProgramCommand::Upgrade:
        OpenPage("CheckForUpgrades");
        break;
    case ProgramCommand::SetUpHelp:
        session_.talk.GotoStaticPage("mnuApplication", false);
        break;
    case ProgramCommand::Troubleshooting:
        session_.talk.GotoStaticPage("mnuTroubleShooting", false);
        break;
    case ProgramCommand::DemoVideo:
        session_.talk.GotoStaticPage("DesktopVideo", false);
        break;
    case ProgramCommand::BuyCredits:
        lookupActivation_.HideMeNow(true);
        session_.talk.DisplayBuyMoreCredits(false);
        break;
    case ProgramCommand::AdvancedSearch:
        advanced_.Open();
        break;
    case ProgramCommand::UpdateLists:
        advanced_.LoadUpdatedList();
        break;
    case ProgramCommand::TipClicked:
        if (!window_.TipsLink.empty()) {
            Tips_Click(window_, find_);  // the server's notice and its page
            break;
        }
        // A tip is a way into the help: the window goes away and the page it speaks of opens.
        lookupActivation_.HideMeNow(true);
        session_.talk.GotoStaticPage(TipHelpPage(activation_.Tips), true);
        break;
    }
}

void ResidentProgram::HotKey(int id) {
    if (!activationHotKeys_) return;
    if (copyWindowOpen_) {
        // The last address is still waiting in the copy window: the user gets that first, and a
        // second lookup would open a second copy window over it.
        dialogs_.BringCopyWindowToFront();
        return;
    }
    changedFiles_.ReloadChanged();
    lookupActivation_.HotKeyPressed(activationHotKeys_->HotKeyPressed(id));
}

void ResidentProgram::Timer(int id) {
    if (id == kMailSlotPollTimer) {
        // A command waits in the slot while the copy window is up, and is read once it has closed.
        if (copyWindowOpen_) return;
        ScanForCommand(session_.services, p_.mailSlot, [this](const std::string& c) { ActivateWithCommand(c); });
        // And the link's commands that waited for the copy window.
        LinkExecuted();
    } else if (!StopButtonTimerTick(id, window_, find_) && !advanced_.Timer(id)) {
        lookupActivation_.TimerTick(id);
    }
}

bool ResidentProgram::UploadDefinition(const std::string& definition, const std::string& windowDef,
                                       const std::string& description, const std::string& title,
                                       const std::string& windowText) {
    session_.talk.SendDefTOServer(definition, windowDef, description, title, windowText);
    return true;
}

void ResidentProgram::OpenDefinitionsEditor() {
    if (editor_.IsOpen()) return;
    p_.window.Hide();
    if (!dialogs_.AskDefinitionsEditorAccess()) {
        // Refused or abandoned: the lookup window comes back over the application the user came from.
        ActivateWithCommand("");
        return;
    }
    editor_.Open(state_.WindowInfo);
    dialogs_.ShowDefinitionsEditor(editor_, [this](const std::string& d, const std::string& w, const std::string& de,
                                                   const std::string& ti, const std::string& wt) {
        return UploadDefinition(d, w, de, ti, wt);
    });
    editor_.Close();
}

void ResidentProgram::SaveAndRefreshDefinitionsEditor() {
    if (!editor_.IsOpen()) return;
    dialogs_.ReadDefinitionsEditor();
    editor_.SaveAndRefresh(state_.WindowInfo);
    dialogs_.RenderDefinitionsEditor();
}

void ResidentProgram::OpenPage(const std::string& key) { session_.talk.GotoStaticPage(key, false); }

void ResidentProgram::ActivateWithCommand(const std::string& command) {
    changedFiles_.ReloadChanged();
    lookupActivation_.ShowMeNow(command, false);
}

void ResidentProgram::LinkOpened() {
    // The conversation's commands wait until the user has closed the box; they are run then.
    linkOpenShowing_ = true;
    p_.session.ui.ShowMessage("Open", MessageIcon::None, "");
    linkOpenShowing_ = false;
    LinkExecuted();
}

void ResidentProgram::LinkExecuted() {
    // The link's commands wait while a box of the program is up; they are run once it has closed.
    if (linkOpenShowing_ || copyWindowOpen_ || !linkStarted_) return;
    std::string command;
    while (p_.commandLink.NextCommand(command)) {
        ExecuteCommand(session_.services, command, [this](const std::string& c) { ActivateWithCommand(c); });
    }
}

void ResidentProgram::CloseBox() {
    // Closing only puts the window away; the program stays resident.
    lookupActivation_.HideMeNow(false);
}

void ResidentProgram::IconActivated() { LookUpOver(p_.windows.ForegroundWindow()); }

void ResidentProgram::ShowIconMenu() {
    if (!p_.icon) return;
    // The menu takes the foreground while it is open: the window the user works in is noted first,
    // for Look up. The options are read afresh, so that the check marks tell what holds now.
    const WindowId remembered = p_.windows.ForegroundWindow();
    changedFiles_.ReloadChanged();
    IconMenuChecks checks;
    checks.clipboardMode = session_.programIdentity.UseClipboard == "1";
    checks.thoroughfare = window_.ThoroughfareChecked;
    checks.startAtSignIn = StartsAtSignIn(p_.session.registry);
    const std::optional<ProgramCommand> chosen = IconMenuCommand(p_.icon->ShowMenu(IconMenu(checks)));
    if (!chosen) return;
    if (*chosen == ProgramCommand::LookUp) {
        LookUpOver(remembered);
    } else {
        Command(*chosen);
    }
}

void ResidentProgram::LookUpOver(WindowId remembered) {
    if (!activationHotKeys_) return;  // not resident yet
    if (copyWindowOpen_) {
        dialogs_.BringCopyWindowToFront();
        return;
    }
    if (p_.window.IsShowing()) {
        p_.window.TakeForeground();
        return;
    }
    // The activation describes the foreground window: the window the user works in gets it back
    // from the task bar or the menu first.
    const WindowId target = WindowUserWorksIn(p_.windows, remembered);
    if (target != kNoWindow && p_.windows.ForegroundWindow() != target) ReturnForeground(target);
    changedFiles_.ReloadChanged();
    lookupActivation_.HotKeyPressed(HotKeyAction::ShowLookup);
}

void ResidentProgram::UpdateIcon() {
    if (!p_.icon || !activationHotKeys_) return;
    std::vector<HotKeyCombination> keys;
    for (const HotKeyControl* control : {&activationHotKeys_->VBHotKey1, &activationHotKeys_->VBHotKey2}) {
        if (control->Registered()) keys.push_back(control->Combination());
    }
    if (!p_.icon->Show(IconTooltip(keys))) {
        WriteErrorLog(session_.services, "The notification-area icon could not be added");
    }
}

void ResidentProgram::ToggleClipboardMode() {
    // The file is read first, so that what the user edited in it meanwhile is kept, and noted after
    // writing, so that the next activation does not read it again.
    changedFiles_.ReloadChanged();
    ProgramIdentityClass& identity = session_.programIdentity;
    const std::string before = identity.UseClipboard;
    identity.UseClipboard = before == "1" ? "" : "1";
    if (!identity.SaveCountryNames()) {
        identity.UseClipboard = before;
        return;
    }
    changedFiles_.Remember();
}

void ResidentProgram::AdvancedFind() {
    // The credits left after the search go where a postcode search shows them: the credit line.
    if (advanced_.Find() && !advanced_.search.CreditsDisplayText.empty()) {
        window_.Label9 = advanced_.search.CreditsDisplayText;
        window_.Label9Visible = true;
    }
}

void ResidentProgram::AdvancedClose() { advanced_.Reset(); }

void ResidentProgram::AdvancedChoose(const std::string& key) {
    if (ReadyToDeliver()) advanced_.SelectFromTree(key);
}

LeavingCheck ResidentProgram::AdvancedInputLeft(AdvancedInput input) { return advanced_.InputLeft(input); }

TypeAheadResult ResidentProgram::AdvancedListKey(ListBox box, const ComboEdit& edit, char32_t key) {
    return advanced_.ListKey(box, edit, key);
}

void ResidentProgram::AdvancedLoadNewLists() { advanced_.LoadUpdatedList(); }

bool ResidentProgram::WindowDestroyed() {
    if (p_.icon) p_.icon->Remove();
    p_.timers.Stop(kMailSlotPollTimer);
    p_.mailSlot.Close();
    if (linkStarted_) p_.commandLink.Stop();
    linkStarted_ = false;
    if (!ending_) return false;
    p_.session.ui.ShowMessage("Close", MessageIcon::None, "");
    return true;
}

void ResidentProgram::LoadAndSetHotKey() {
    // Made only now, when start-up knows that this is the only copy: registering takes the
    // combinations, and a second copy would find them all taken and say so.
    activationHotKeys_ = std::make_unique<ActivationHotKeys>(session_.services, p_.hotKeys, p_.session.ui);
    userHotKey_ = std::make_unique<zHotKey>(session_.services, activationHotKeys_->VBHotKey1);
    userHotKey_->LoadAndSetHotKey();
}

void ResidentProgram::SuppressCtrlF12() {
    if (activationHotKeys_) activationHotKeys_->SuppressCtrlF12();
}

int ResidentProgram::ActivationKeyCode() const {
    return userHotKey_ ? WholeNumber32(userHotKey_->KeyMain).value_or(0) : 0;
}

void ResidentProgram::HideMeNow(bool keepText) { lookupActivation_.HideMeNow(keepText); }

void ResidentProgram::EndTips() { lookupActivation_.EndTips(); }

void ResidentProgram::ShowTopMessage(const std::string& text, const std::string& caption) {
    p_.session.ui.ShowMessage(text, MessageIcon::Critical, caption);
}

void ResidentProgram::ShowCopyWindow(const CopyWindowState& window) {
    copyWindowOpen_ = true;
    dialogs_.ShowCopyWindow(window);
    copyWindowOpen_ = false;
}

void ResidentProgram::ShowClipboardNotice(const ClipboardNotice& notice) { dialogs_.ShowClipboardNotice(notice); }

void ResidentProgram::HideMainWindow() {
    p_.timers.Stop(kFocusGrabTimer);  // a pending focus grab must not pull the window back over the target
    p_.window.Hide();
    // The application the user came from is handed the foreground again (the lookup window has it,
    // so the system allows it). Windows does that at once; under Wine the window manager takes a
    // moment (an X round trip, longer on a busy machine), and keys sent meanwhile reach nobody. The
    // typing waits until the target, or failing that another window, has the foreground.
    WindowId target = state_.WindowInfo.TargetWindow;
    if (target != kNoWindow && !p_.windows.FactsOf(target)) target = kNoWindow;  // closed since the activation
    ReturnForeground(target);
}

void ResidentProgram::ReturnForeground(WindowId target) {
    if (target != kNoWindow) p_.window.GiveForegroundTo(target);
    Clock& clock = p_.session.clock;
    const WindowId own = p_.window.Id();
    for (const double end = clock.MonotonicSeconds() + kForegroundHandOverSeconds; clock.MonotonicSeconds() < end;) {
        const WindowId foreground = p_.windows.ForegroundWindow();
        if (foreground != kNoWindow && (foreground == target || (target == kNoWindow && foreground != own))) break;
        p_.window.ProcessPendingEvents();
        clock.Sleep(kForegroundPollSeconds);
    }
}

bool ResidentProgram::SendKeysToTarget(const std::string& keys) {
    std::string error;
    if (SendKeys(keys, false, p_.keyboardLayout, p_.keyboard, &error)) return true;
    WriteErrorLog(session_.services, "SendKeys: " + error);
    return false;
}

}  // namespace kestro
