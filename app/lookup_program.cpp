#include "lookup_program.h"

#include "common/numbers.h"
#include "common/settings.h"
#include "change_password_dialog.h"
#include "common/logs.h"
#include "control_ids.h"
#include "copy_window.h"
#include "interfacing/send_keys.h"
#include "interfacing/window_description.h"
#include "hot_key_window.h"
#include "lookup/credit_status.h"
#include "lookup/find.h"
#include "lookup/stop_button.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/shell_utils.h"
#include "platform/win32/top_message.h"
#include "shell/command_channel.h"
#include "shell/shell_timers.h"
#include "shell/tips.h"

namespace kestro::app {

LookupProgram::LookupProgram(HINSTANCE instance, Session& session, ProgramUi& ui, Clipboard& clipboard,
                             MailSlot& mailSlot)
    : instance_(instance), session_(session), ui_(ui), clipboard_(clipboard), mailSlot_(mailSlot) {}

LookupProgram::~LookupProgram() = default;

bool LookupProgram::CreateWindows() {
    main_ = CreateMainWindow(instance_, window_, MainWindowSetup{}, *this);
    if (!main_) return false;
    ui_.SetMainWindow(main_);
    hotKeys_ = std::make_unique<win32::Win32HotKeys>(main_);
    timers_ = std::make_unique<win32::Win32WindowTimers>(main_);
    // The command poll runs for the program's whole life; the slot it reads exists from start-up on.
    timers_->Start(kMailSlotPollTimer, kMailSlotPollMs);
    ownWindow_ = std::make_unique<win32::Win32OwnWindow>(main_, GetDlgItem(main_, IDC_ADDRESS));
    ActivationServices services{session_.services,
                                session_.definitions,
                                session_.programIdentity,
                                windowTree_,
                                keyboardLayout_,
                                keyboard_,
                                clipboard_,
                                [](int key) { return IsKeyDown(key); },
                                *ownWindow_,
                                *timers_,
                                ui_,
                                *this};
    activation_ = std::make_unique<LookupActivation>(services, activationState_, window_);
    changePassword_ = std::make_unique<ChangePasswordDialog>(instance_, session_, ui_);
    find_ = std::make_unique<FindServices>(FindServices{session_, *changePassword_, *timers_, activationState_});
    // Find while the list has the focus chooses the selected row, as the first paste button does.
    find_->selectAddress = [this](int) { OnRowChosen(1); };
    find_->processEvents = [] { win32::ProcessPendingMessages(); };
    // The search a command asks for runs as the Find button's does.
    activation_->UseFind(find_.get());

    desktop_ = std::make_unique<PlaybackDesktop>(PlaybackDesktop{
        clock_, clipboard_, mouse_,
        [this](const std::string& keys) {
            std::string error;
            if (SendKeys(keys, false, keyboardLayout_, keyboard_, &error)) return true;
            WriteErrorLog(session_.services, "SendKeys: " + error);
            return false;
        },
        [] { win32::ProcessPendingMessages(); }, &windowTree_});
    fetcher_ = std::make_unique<ServerRecordFetcher>(session_.talk);
    crm_ = std::make_unique<DdeCrmLink>(session_.services, dde_);
    playback_ = std::make_unique<DefinitionPlayback>(
        session_.definitions, *desktop_, playbackWindow_, session_.state.WindowInfo,
        [this](const std::string& d, const std::string& w, const std::string& de, const std::string& ti,
               const std::string& wt) {
            session_.talk.SendDefTOServer(d, w, de, ti, wt);
            return true;
        });
    selection_ = std::make_unique<SelectionServices>(SelectionServices{
        session_.services, session_.programIdentity, session_.identity, session_.definitions, activationState_,
        session_.addresses, clipboard_, *fetcher_, *crm_, *playback_, *this,
        [this] { return RunningAppsText(windowTree_); }});
    return true;
}

void LookupProgram::Resident(const MainWindowSetup& setup) {
    thoroughfareChecked_ = setup.thoroughfareChecked;
    // Companion programs may also send their commands as DDE executes, once the program is resident.
    ddeSource_ = std::make_unique<win32::Win32DdeSource>(main_, WM_KESTRO_LINKOPEN, WM_KESTRO_LINKEXECUTE);
    if (!ddeSource_->Start(kDdeApplication, kDdeTopic)) {
        WriteErrorLog(session_.services, "The DDE command link could not be started", kDdeApplication, kDdeTopic);
    }
    ApplyMainWindowSetup(main_, setup);
    Render();
}

void LookupProgram::Render() { RenderMainWindow(main_); }

void LookupProgram::OnFind() {
    find_->thoroughfareChecked = thoroughfareChecked_;
    Command6_Click(window_, *find_);
    Render();
}

void LookupProgram::OnListFocus(bool hasFocus) {
    if (hasFocus) {
        lstItems_GotFocus(window_);
    } else {
        lstItems_LostFocus(window_);
    }
    Render();
}

void LookupProgram::OnRowChosen(int pasteButton) {
    const WindowInformation& info = session_.state.WindowInfo;
    playbackWindow_ = PlaybackWindow{activationState_.FocusProbeWanted, info.WindowLeft, info.WindowTop,
                                     info.FocusLeft, info.FocusTop, info.TargetWindow};
    SelectAddress(*selection_, window_, pasteButton, "");
    Render();
}

void LookupProgram::HideMeNow(bool keepText) {
    activation_->HideMeNow(keepText);
    Render();
}

void LookupProgram::EndTips() { activation_->EndTips(); }

void LookupProgram::ShowTopMessage(const std::string& text, const std::string& caption) {
    kestro::ShowTopMessage(session_.state.ProgramTitle, text, MB_OK | MB_ICONERROR, caption);
}

void LookupProgram::ShowCopyWindow(const CopyWindowState& window) { ShowCopyWindowDialog(instance_, window); }

void LookupProgram::ShowClipboardNotice(const ClipboardNotice& notice) {
    ShowClipboardNoticeWindow(instance_, notice);
}

void LookupProgram::HideMainWindow() {
    timers_->Stop(kFocusGrabTimer);  // a pending focus grab must not pull the window back over the target
    ShowWindow(main_, SW_HIDE);
    // The application the user came from is handed the foreground again (the lookup window has it,
    // so Windows allows it). Windows does that at once; under Wine the window manager takes a moment
    // (an X round trip, longer on a busy machine), and keys sent meanwhile reach nobody. The typing
    // waits until the target, or failing that another window, has the foreground, a second at most.
    HWND target = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(session_.state.WindowInfo.TargetWindow));
    if (target != nullptr && !IsWindow(target)) target = nullptr;  // closed since the activation
    if (target != nullptr) SetForegroundWindow(target);
    for (const ULONGLONG end = GetTickCount64() + 1000; GetTickCount64() < end;) {
        HWND foreground = GetForegroundWindow();
        if (foreground != nullptr && (foreground == target || (target == nullptr && foreground != main_))) break;
        win32::ProcessPendingMessages();
        Sleep(10);
    }
}

void LookupProgram::OnCommand(int id) {
    switch (id) {
    case IDM_CLOSE:
        activation_->HideMeNow(true);
        if (kestro::ShowTopMessage(session_.state.ProgramTitle, "Are you sure you want to close?",
                           MB_YESNO | MB_ICONQUESTION, "") == IDYES) {
            ending_ = true;
            DestroyWindow(main_);
            return;
        }
        break;
    case IDM_HOTKEY:
        if (userHotKey_) ShowHotKeyDialog(instance_, main_, *userHotKey_);
        break;
    case IDM_THOROUGHFARE:
        thoroughfareChecked_ = !thoroughfareChecked_;
        WriteRegText(session_.services.registry, RegRoot::LocalMachine, kQuorvelKey, "Throughfare",
                     thoroughfareChecked_ ? "True" : "False");
        SetThoroughfareChecked(main_, thoroughfareChecked_);
        break;
    case IDM_TESTSERVER: {
        const bool test = session_.addresses.BaseAddress() != session_.addresses.Bases().test;
        session_.addresses.SetTestServer(test);
        CheckMenuItem(GetMenu(main_), IDM_TESTSERVER, MF_BYCOMMAND | (test ? MF_CHECKED : MF_UNCHECKED));
        break;
    }
    case IDC_SETUP:
    case IDC_HELPLABEL:
    case IDM_SETUPHELP:
        session_.talk.GotoStaticPage("mnuApplication", false);
        break;
    case IDM_TROUBLESHOOTING:
        session_.talk.GotoStaticPage("mnuTroubleShooting", false);
        break;
    case IDM_VIDEO:
        session_.talk.GotoStaticPage("DesktopVideo", false);
        break;
    case IDC_COMMAND4:
    case IDM_BUYCREDITS:
        activation_->HideMeNow(true);
        session_.talk.DisplayBuyMoreCredits(false);
        break;
    case IDC_TIPS:
        if (!window_.TipsLink.empty()) {
            Tips_Click(window_, *find_);  // the server's notice and its page
            break;
        }
        // A tip is a way into the help: the window goes away and the page it speaks of opens.
        activation_->HideMeNow(true);
        session_.talk.GotoStaticPage(TipHelpPage(activationState_.Tips), true);
        break;
    default:
        break;
    }
    Render();
}

void LookupProgram::OnHotKey(int id) {
    if (!activationHotKeys_) return;
    activation_->HotKeyPressed(activationHotKeys_->HotKeyPressed(id));
    Render();
}

void LookupProgram::OnTimer(int id) {
    if (id == kMailSlotPollTimer) {
        ScanForCommand(session_.services, mailSlot_, [this](const std::string& c) { ActivateWithCommand(c); });
    } else if (!StopButtonTimerTick(id, window_, *find_)) {
        activation_->TimerTick(id);
    }
    Render();
}

void LookupProgram::ActivateWithCommand(const std::string& command) {
    activation_->ShowMeNow(command, false);
    Render();
}

void LookupProgram::OnLinkOpen() {
    // The conversation's commands wait until the user has closed the box; they are run then.
    linkOpenShowing_ = true;
    kestro::ShowTopMessage(session_.state.ProgramTitle, "Open", MB_OK, "");
    linkOpenShowing_ = false;
    OnLinkExecute();
}

void LookupProgram::OnLinkExecute() {
    if (linkOpenShowing_ || !ddeSource_) return;
    std::string command;
    while (ddeSource_->NextCommand(command)) {
        ExecuteCommand(session_.services, command, [this](const std::string& c) { ActivateWithCommand(c); });
    }
}

void LookupProgram::OnClose() {
    // Closing only puts the window away; the program stays resident.
    activation_->HideMeNow(false);
    Render();
}

void LookupProgram::OnDestroy() {
    timers_->Stop(kMailSlotPollTimer);
    mailSlot_.Close();
    if (ddeSource_) ddeSource_->Stop();
    if (!ending_) return;
    kestro::ShowTopMessage(session_.state.ProgramTitle, "Close", -99, "");
    PostQuitMessage(0);
}

void LookupProgram::LoadAndSetHotKey() {
    // Made only now, when start-up knows that this is the only copy: registering takes the
    // combinations, and a second copy would find them all taken and say so.
    activationHotKeys_ = std::make_unique<ActivationHotKeys>(session_.services, *hotKeys_, ui_);
    userHotKey_ = std::make_unique<zHotKey>(session_.services, activationHotKeys_->VBHotKey1);
    userHotKey_->LoadAndSetHotKey();
}

void LookupProgram::SuppressCtrlF12() {
    if (activationHotKeys_) activationHotKeys_->SuppressCtrlF12();
}

int LookupProgram::ActivationKeyCode() const {
    return userHotKey_ ? WholeNumber32(userHotKey_->KeyMain).value_or(0) : 0;
}

}  // namespace kestro::app
