#pragma once
// The resident program in one object: the session and every service above it (the activation of the
// lookup window, Find, the choice and delivery of an address, the CRM link, the hot keys and the
// command channels), and the dispatch of everything that reaches the lookup window: its buttons and
// menu commands, its timers, the hot keys and the commands of other programs. The program's window
// procedures turn messages into these calls and draw the window state it leaves; the tests build
// this same object over the fakes.
#include <memory>
#include <string>

#include "advsearch/adv_search.h"
#include "delivery/crm_links.h"
#include "delivery/delivery_routes.h"
#include "delivery/record_fetch.h"
#include "delivery/select_address.h"
#include "interfacing/window_description.h"
#include "lookup/activation_state.h"
#include "lookup/changed_files.h"
#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"
#include "lookup/session.h"
#include "platform/clipboard.h"
#include "platform/command_link.h"
#include "platform/console_input.h"
#include "platform/dde_client.h"
#include "platform/hot_keys.h"
#include "platform/keyboard_input.h"
#include "platform/keyboard_layout.h"
#include "platform/mail_slot.h"
#include "platform/mouse.h"
#include "platform/notify_icon.h"
#include "platform/own_window.h"
#include "platform/window_timers.h"
#include "platform/window_tree.h"
#include "shell/activation.h"
#include "shell/activation_hot_keys.h"
#include "shell/definitions_editor.h"
#include "shell/hot_key.h"
#include "shell/program_command.h"
#include "shell/startup_sequence.h"

namespace kestro {

// The program's windows and dialogs as the resident program opens them. The program shows them;
// the tests answer with a script. Messages and questions go through the session's ServerUi.
class ResidentWindows : public ActivationWindows, public InformationQuestion {
public:
    // The change-password dialog, after the server refused the stored password; true when the
    // password was changed (the session's identity holds the new one).
    virtual bool ChangePassword(Session& session) = 0;
    // The hot-key dialog, modal; its OK stores and applies the combination.
    virtual void ChangeHotKey(zHotKey& hotKey) = 0;
    // The copy window, modal: returns when the user has closed it.
    virtual void ShowCopyWindow(const CopyWindowState& window) = 0;
    // The open copy window to the front, above the application the user works in.
    virtual void BringCopyWindowToFront() = 0;
    // The clipboard notice, shown without waiting; it closes itself.
    virtual void ShowClipboardNotice(const ClipboardNotice& notice) = 0;
    // Destroys the lookup window; WindowDestroyed follows.
    virtual void DestroyLookupWindow() = 0;
    // The change-e-mail-address dialog, modal; true when the address was changed.
    virtual bool ChangeAddress(Session& session) { (void)session; return false; }
    // The charging-option window, modal, showing text; true when the user asks to change the option
    // on-line.
    virtual bool ShowChargingOption(const std::string& text) { (void)text; return false; }
    // The about box, modal.
    virtual void ShowAbout(const std::string& text) { (void)text; }
    // The definitions editor's access prompt, modal; true when the user may open the editor.
    virtual bool AskDefinitionsEditorAccess() { return false; }
    // The definitions editor, modal until the user closes it; Send uploads through upload.
    virtual void ShowDefinitionsEditor(DefinitionsEditor&, const DefinitionUploader&) {}
    // While the editor is open: what the user typed goes into its form, and its state is drawn again.
    virtual void ReadDefinitionsEditor() {}
    virtual void RenderDefinitionsEditor() {}
};

// What the resident program runs on: the operating system's services and the program's windows.
struct ResidentPlatform {
    SessionPlatform session;  // files, registry, clock, system, HTTP, and the message boxes (ui)
    WindowTree& windows;
    KeyboardLayout& keyboardLayout;
    KeyboardInput& keyboard;
    KeyDownFn isKeyDown;
    Clipboard& clipboard;
    Mouse& mouse;
    DdeClient& dde;
    // The lookup window and what belongs to it.
    OwnWindow& window;
    WindowTimers& timers;
    HotKeys& hotKeys;
    MailSlot& mailSlot;
    CommandLink& commandLink;
    ResidentWindows& dialogs;
    // The input of console windows, for definitions that type into a console; without it they
    // paste through the console's system menu.
    ConsoleInput* console = nullptr;
    // The program's icon in the notification area; without it the program shows none.
    NotifyIcon* icon = nullptr;
    // The executable's full path, which starting at sign-in runs; empty leaves that choice alone.
    std::string executablePath;
};

// How long the typing of an address waits for the application the user came from to be in front
// again once the lookup window is hidden.
inline constexpr double kForegroundHandOverSeconds = 1.0;
inline constexpr double kForegroundPollSeconds = 0.01;

class ResidentProgram : public StartUpHotKeys,
                        private SelectionUi,
                        private ChangePasswordStep,
                        private ActivationWindows,
                        private LookupListCheck {
public:
    // The mail-slot poll starts now and runs for the program's whole life.
    ResidentProgram(ProgramState& state, LookupWindowState& window, const ResidentPlatform& platform);
    ~ResidentProgram() override;
    ResidentProgram(const ResidentProgram&) = delete;
    ResidentProgram& operator=(const ResidentProgram&) = delete;

    Session& session() { return session_; }
    const LookupWindowState& Window() const { return window_; }
    // The advanced search: its panel and lists for the window to draw, its criteria to read into.
    AdvSearch& Advanced() { return advanced_; }

    // The local address-data component, created once at start-up: in a local-data installation the
    // Find button searches it and a chosen row's record comes from it.
    void UseLocalData(LocalAddressLookup& lookup, LocalRecordSource& records);

    // After start-up: the window takes the options start-up settled, and the DDE command link opens.
    void Resident(const MainWindowSetup& setup);

    // The lookup window's events. The window reads the user's input into the state first.
    void Find();                         // the Find button, or Enter
    void ChooseRow(int pasteButton);     // a double click or Enter on a row, or a paste button (1, 2)
    void ListFocus(bool hasFocus);       // the results list got or lost the keyboard focus
    void Command(ProgramCommand command);
    // A menu entry that opens a page of the static-page table, by its key.
    void OpenPage(const std::string& key);
    void HotKey(int id);
    void Timer(int id);
    void LinkOpened();                   // a DDE client opened a conversation
    void LinkExecuted();                 // a DDE client's command waits
    void CloseBox();                     // the close box or Escape: the window only hides

    // The notification-area icon's events. A double click, or the icon chosen from the keyboard,
    // looks up as the hot key does; the menu (a right click, or Shift+F10 or the context key) shows,
    // and what the user chose runs.
    void IconActivated();
    void ShowIconMenu();

    // The advanced search panel's events. The window reads the criteria into Advanced() first.
    void AdvancedFind();                              // its Find button, or Enter in a criterion
    void AdvancedClose();                             // its close button
    void AdvancedChoose(const std::string& key);      // a double click or Enter on a node of the tree
    LeavingCheck AdvancedInputLeft(AdvancedInput input);  // the user left one of its inputs
    TypeAheadResult AdvancedListKey(ListBox box, const ComboEdit& edit, char32_t key);
    void AdvancedLoadNewLists();                      // its button for newer lookup lists
    // The lookup window is being destroyed; true when the program ends now.
    bool WindowDestroyed();

    // Start-up's hot keys.
    void LoadAndSetHotKey() override;
    void SuppressCtrlF12() override;
    int ActivationKeyCode() const override;

private:
    // The selection's windows.
    void HideMeNow(bool keepText) override;
    void EndTips() override;
    void ShowTopMessage(const std::string& text, const std::string& caption) override;
    void ShowCopyWindow(const CopyWindowState& window) override;
    void ShowClipboardNotice(const ClipboardNotice& notice) override;
    void HideMainWindow() override;
    // Both the selection's and the activation's: the advanced panel gives way to the postcode search.
    void ResetAdvancedSearch() override { advanced_.Reset(); }
    // The activation's other windows.
    void UnloadFirstRunSplash() override { dialogs_.UnloadFirstRunSplash(); }
    void CloseSplash() override { dialogs_.CloseSplash(); }
    void SaveAndRefreshDefinitionsEditor() override;
    // A search reply's lookup-list version goes to the advanced search.
    void CheckForAddressUpdates(const std::string& version) override { advanced_.CheckForAddressUpdates(version); }
    bool ChangePassword() override { return dialogs_.ChangePassword(session_); }

    void ActivateWithCommand(const std::string& command);
    // A lookup over the window the user works in, the foreground window a moment ago when it is one;
    // while the lookup window shows already, it only comes to the front.
    void LookUpOver(WindowId remembered);
    // Hands the foreground to the target (or, for kNoWindow, lets it go to any window) and waits
    // until the system shows the change, at most kForegroundHandOverSeconds.
    void ReturnForeground(WindowId target);
    // The icon's tooltip, after start-up or a change of the hot key.
    void UpdateIcon();
    void ToggleClipboardMode();
    void OpenDefinitionsEditor();
    // The upload of a user definition (the server request SendDefTOServer).
    bool UploadDefinition(const std::string& definition, const std::string& windowDef, const std::string& description,
                          const std::string& title, const std::string& windowText);
    // Before an address is chosen: false (the copy window brought forward) while the copy window of
    // the last one waits; otherwise the activation's window facts are taken for the playback.
    bool ReadyToDeliver();
    bool SendKeysToTarget(const std::string& keys);

    ProgramState& state_;
    LookupWindowState& window_;
    ResidentPlatform p_;
    ResidentWindows& dialogs_;
    Session session_;
    DefinitionsEditor editor_;
    ChangedFilesWatch changedFiles_{session_};
    AdvSearch advanced_;
    ActivationState activation_;
    bool ending_ = false;
    bool linkOpenShowing_ = false;  // the "Open" box of a DDE conversation is up
    bool linkStarted_ = false;
    // The copy window is up (its modal loop runs the window's events): one lookup at a time.
    bool copyWindowOpen_ = false;

    LookupActivation lookupActivation_;
    FindServices find_;
    PlaybackWindow playbackWindow_;
    PlaybackDesktop desktop_;
    ServerRecordFetcher fetcher_;
    DdeCrmLink crm_;
    DefinitionPlayback playback_;
    SelectionServices selection_;
    std::unique_ptr<ActivationHotKeys> activationHotKeys_;
    std::unique_ptr<zHotKey> userHotKey_;
};

}  // namespace kestro
