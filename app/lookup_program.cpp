/*
 * Connects the lookup program's Win32 windows to ResidentProgram. Create builds the main window,
 * the platform adapters, the program and the advanced panel. Each event handler forwards its event
 * to the program and then renders the panel and main window again. The class also carries out the
 * program's user-interface requests by showing dialogs modally, and keeps a pointer to an open
 * definitions editor for ReadDefinitionsEditor and RenderDefinitionsEditor. main_ is cleared when
 * the window is destroyed, so handlers that can outlive it check it first.
 */
#include "lookup_program.h"

#include "about_dialog.h"
#include "change_address_dialog.h"
#include "change_password_dialog.h"
#include "charging_option_dialog.h"
#include "control_ids.h"
#include "copy_window.h"
#include "editor_access_dialog.h"
#include "hot_key_window.h"
#include "platform/win32/shell_utils.h"
#include "platform/win32/win32_process_host.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

// The menu entries and buttons the program answers, by control.
bool CommandOf(int id, ProgramCommand& command) {
    // Several controls share one command. For example, IDC_SETUP, IDC_HELPLABEL and IDM_SETUPHELP
    // all give SetUpHelp. An unknown id returns false and leaves command untouched.
    switch (id) {
    case IDM_CLOSE: command = ProgramCommand::Close; return true;
    case IDM_HOTKEY: command = ProgramCommand::ChangeHotKey; return true;
    case IDM_DEFINITIONS: command = ProgramCommand::DefinitionsEditor; return true;
    case IDM_THOROUGHFARE: command = ProgramCommand::ToggleThoroughfare; return true;
    case IDM_TESTSERVER: command = ProgramCommand::ToggleTestServer; return true;
    case IDC_SETUP:
    case IDC_HELPLABEL:
    case IDM_SETUPHELP: command = ProgramCommand::SetUpHelp; return true;
    case IDM_TROUBLESHOOTING: command = ProgramCommand::Troubleshooting; return true;
    case IDM_VIDEO: command = ProgramCommand::DemoVideo; return true;
    case IDC_COMMAND4:
    case IDM_BUYCREDITS: command = ProgramCommand::BuyCredits; return true;
    case IDC_TIPS: command = ProgramCommand::TipClicked; return true;
    case IDC_COMMAND9: command = ProgramCommand::AdvancedSearch; return true;
    case IDM_UPDATELISTS: command = ProgramCommand::UpdateLists; return true;
    case IDM_CHANGEPASSWORD: command = ProgramCommand::ChangePassword; return true;
    case IDM_CHANGEADDRESS: command = ProgramCommand::ChangeAddress; return true;
    case IDM_CHARGING: command = ProgramCommand::ChargingOption; return true;
    case IDM_ABOUT: command = ProgramCommand::About; return true;
    case IDM_UNINSTALL: command = ProgramCommand::Uninstall; return true;
    case IDM_UPGRADE: command = ProgramCommand::Upgrade; return true;
    default: return false;
    }
}

// The menu entries that open a page of the static-page table, with its key.
const char* PageOf(int id) {
    // The keys are passed as they stand to OpenPage, so their spelling has to stay as written.
    switch (id) {
    case IDM_PAGE_MANAGEACCOUNT: return "ManageAccount";
    case IDM_PAGE_STATEMENT: return "mnuStatement";
    case IDM_PAGE_USAGE: return "UseageReports";
    case IDM_PAGE_INSTALLANOTHER: return "mnuInstOnAnother";
    case IDM_PAGE_INSTALLLAPTOP: return "mnuInstallOnLaptop";
    case IDM_PAGE_WEBLOOKUP: return "WebOnLineManual";
    case IDM_PAGE_MANUAL: return "OnLineManual";
    case IDM_PAGE_FAQ: return "FAQ";
    case IDM_PAGE_SEARCHOPTIONS: return "mnuSearch";
    case IDM_PAGE_SUPPORTQ: return "mnuSupportQ";
    case IDM_PAGE_SUGGESTAPP: return "mnuSugestApp";
    case IDM_PAGE_REMOTESUPPORT: return "RemoteSupport";
    case IDM_PAGE_UPGRADES: return "CheckForUpgrades";
    case IDM_PAGE_HOME: return "HomePage";
    case IDM_PAGE_TERMS: return "Terms";
    case IDM_PAGE_FIREWALL: return "Firewall";
    default: return nullptr;
    }
}

}  // namespace

LookupProgram::LookupProgram(HINSTANCE instance, ProgramState& state, ProgramUi& ui, const Services& services)
    : instance_(instance), state_(state), ui_(ui), services_(services) {}

LookupProgram::~LookupProgram() = default;

bool LookupProgram::Create() {
    // If the main window cannot be made, Create returns false before any adapter or the program
    // exists.
    main_ = CreateMainWindow(instance_, window_, MainWindowSetup{}, *this);
    if (!main_) return false;
    ui_.SetMainWindow(main_);
    // The hot keys, timers and command link are bound to main_, so they can only be built once it
    // exists.
    hotKeys_ = std::make_unique<win32::Win32HotKeys>(main_);
    timers_ = std::make_unique<win32::Win32WindowTimers>(main_);
    commandLink_ = std::make_unique<win32::Win32DdeSource>(main_, WM_KESTRO_LINKOPEN, WM_KESTRO_LINKEXECUTE);
    ownWindow_ = std::make_unique<win32::Win32OwnWindow>(main_, GetDlgItem(main_, IDC_ADDRESS), [this] { Render(); });
    // The icon shows once the program is resident (the program adds it then).
    icon_ = std::make_unique<win32::Win32NotifyIcon>(instance_, [this](win32::IconEvent event) { OnIconEvent(event); });
    // Built after the adapters because it takes references to each of them, and the notify icon by
    // pointer.
    program_ = std::make_unique<ResidentProgram>(
        state_, window_,
        ResidentPlatform{services_.session, windowTree_, keyboardLayout_, keyboard_,
                         [](int key) { return IsKeyDown(key); }, services_.clipboard, mouse_, dde_, *ownWindow_,
                         *timers_, *hotKeys_, services_.mailSlot, *commandLink_, *this, &console_, icon_.get(),
                         ExecutablePath()});
    // The panel works on program_->Advanced(), so it can only be built once the program exists.
    panel_ = CreateAdvancedPanel(instance_, main_, program_->Advanced(), *this);
    // The lists' download shows its caption while it waits.
    program_->Advanced().lists.Changed = [this] { Render(); };
    return true;
}

void LookupProgram::Resident(const MainWindowSetup& setup) {
    // The program goes resident first, then the window takes the setup, then both windows show the
    // result.
    program_->Resident(setup);
    ApplyMainWindowSetup(main_, setup);
    Render();
}

void LookupProgram::Render() {
    // The panel first: the lookup window makes room for it when it shows.
    RenderAdvancedPanel(panel_);
    RenderMainWindow(main_);
    if (program_) {
        // While the lookup lists download, the caption says so. The window stays up meanwhile (the
        // lists' state asks to hide it): hidden, it would hand the foreground back to the user's
        // application in the middle of the lookup, and the caption already tells what happens.
        const std::string& busy = program_->Advanced().lists.window.BusyCaption;
        // Replaces the caption RenderMainWindow just set, but only while the busy caption is
        // non-empty.
        if (!busy.empty()) SetWindowTextW(main_, win32::ToWide(busy).c_str());
    }
}

void LookupProgram::OnAdvancedFind() {
    program_->AdvancedFind();
    Render();
}

void LookupProgram::OnAdvancedClose() {
    program_->AdvancedClose();
    Render();
}

void LookupProgram::OnAdvancedChoose(const std::string& key) {
    program_->AdvancedChoose(key);
    Render();
}

LeavingCheck LookupProgram::OnAdvancedInputLeft(AdvancedInput input) {
    const LeavingCheck check = program_->AdvancedInputLeft(input);
    Render();
    return check;
}

TypeAheadResult LookupProgram::OnAdvancedListKey(ListBox box, const ComboEdit& edit, char32_t key) {
    // Only forwards the key without rendering, and the panel acts on the returned result itself.
    return program_->AdvancedListKey(box, edit, key);
}

void LookupProgram::OnAdvancedLoadNewLists() {
    program_->AdvancedLoadNewLists();
    Render();
}

bool LookupProgram::AskYesNo(const std::string& text, const std::string& caption) {
    return ui_.AskYesNoInformation(text, caption);
}

void LookupProgram::OnFind() {
    program_->Find();
    Render();
}

void LookupProgram::OnListFocus(bool hasFocus) {
    program_->ListFocus(hasFocus);
    Render();
}

void LookupProgram::OnRowChosen(int pasteButton) {
    program_->ChooseRow(pasteButton);
    Render();
}

void LookupProgram::OnCommand(int id) {
    ProgramCommand command{};
    // Page ids are tried before commands. An id that is neither returns at once without rendering.
    if (const char* page = PageOf(id)) {
        program_->OpenPage(page);
    } else if (CommandOf(id, command)) {
        program_->Command(command);
    } else {
        return;
    }
    // The command may have destroyed the lookup window, which clears main_ through OnDestroy, so
    // rendering is skipped then.
    if (main_ != nullptr) Render();
}

void LookupProgram::OnHotKey(int id) {
    program_->HotKey(id);
    Render();
}

void LookupProgram::OnTimer(int id) {
    program_->Timer(id);
    Render();
}

void LookupProgram::OnLinkOpen() {
    program_->LinkOpened();
    Render();
}

void LookupProgram::OnLinkExecute() {
    program_->LinkExecuted();
    Render();
}

void LookupProgram::OnIconEvent(win32::IconEvent event) {
    // Icon events can arrive before the program is built or after the window is gone, and both
    // cases are ignored.
    if (!program_ || main_ == nullptr) return;
    ReadMainWindow(main_);  // what was typed, as for a hot key
    if (event == win32::IconEvent::Chosen) {
        program_->IconActivated();
    } else {
        program_->ShowIconMenu();
    }
    if (main_ != nullptr) Render();
}

void LookupProgram::OnClose() {
    program_->CloseBox();
    Render();
}

void LookupProgram::OnDestroy() {
    // Only when the program says the window's destruction ends it does PostQuitMessage stop the
    // message loop. main_ and the UI's window are cleared either way.
    const bool ending = program_ && program_->WindowDestroyed();
    main_ = nullptr;
    ui_.SetMainWindow(nullptr);
    if (ending) PostQuitMessage(0);
}

bool LookupProgram::ChangePassword(Session& session) { return ChangePasswordDialog(instance_, session, ui_).ChangePassword(); }

bool LookupProgram::ChangeAddress(Session& session) { return ShowChangeAddressDialog(instance_, session); }

void LookupProgram::ChangeHotKey(zHotKey& hotKey) { ShowHotKeyDialog(instance_, main_, hotKey); }

void LookupProgram::ShowAbout(const std::string& text) { ShowAboutDialog(instance_, text); }

bool LookupProgram::ShowChargingOption(const std::string& text) { return ShowChargingOptionDialog(instance_, text); }

bool LookupProgram::AskDefinitionsEditorAccess() {
    // A new EditorAccess is made for each prompt, over the session's registry and this object's
    // hasher.
    EditorAccess access(services_.session.registry, passwordHasher_);
    return RunEditorAccessPrompt(nullptr, access) == EditorAccessOutcome::Granted;
}

void LookupProgram::ShowDefinitionsEditor(DefinitionsEditor& editor, const DefinitionUploader& upload) {
    DefinitionsEditorDialog dialog(instance_, editor, upload);
    // The pointer refers to a dialog on this stack frame and is valid only while Run blocks, so it
    // is cleared as soon as Run returns.
    editorDialog_ = &dialog;
    dialog.Run(nullptr);  // the lookup window is hidden: the editor stands on its own in the taskbar
    editorDialog_ = nullptr;
}

void LookupProgram::ReadDefinitionsEditor() {
    // Outside the editor's run the pointer is null, and this does nothing.
    if (editorDialog_) editorDialog_->ReadForm();
}

void LookupProgram::RenderDefinitionsEditor() {
    if (editorDialog_) editorDialog_->Render();
}

void LookupProgram::ShowCopyWindow(const CopyWindowState& window) { ShowCopyWindowDialog(instance_, window); }

void LookupProgram::BringCopyWindowToFront() { BringCopyWindowDialogToFront(); }

void LookupProgram::ShowClipboardNotice(const ClipboardNotice& notice) { ShowClipboardNoticeWindow(instance_, notice); }

void LookupProgram::DestroyLookupWindow() {
    // Destroying the window leads to OnDestroy, which clears main_ and may end the program.
    if (main_ != nullptr) DestroyWindow(main_);
}

}  // namespace kestro::app
