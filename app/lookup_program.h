#pragma once
// The lookup window around the resident program: it creates the hidden window and the Win32 services
// bound to it, builds the program over them, turns the window's messages into the program's calls
// and draws the state the program leaves. The program's dialogs open here, as the program asks.
#include <windows.h>

#include <memory>
#include <string>

#include "advanced_panel.h"
#include "lookup/lookup_window_state.h"
#include "main_window.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/win32_console_input.h"
#include "platform/win32/win32_dde_client.h"
#include "platform/win32/win32_dde_source.h"
#include "platform/win32/win32_hot_keys.h"
#include "platform/win32/win32_mouse.h"
#include "platform/win32/win32_notify_icon.h"
#include "platform/win32/win32_own_window.h"
#include "platform/win32/win32_window_timers.h"
#include "platform/win32/win32_window_tree.h"
#include "definitions_editor_dialog.h"
#include "common/pbkdf2_password_hasher.h"
#include "platform/win32/bcrypt_key_derivation.h"
#include "program_ui.h"
#include "shell/resident_program.h"

namespace kestro::app {

class LookupProgram : public MainWindowHandler, private AdvancedPanelHandler, private ResidentWindows {
public:
    // What the program runs on beyond the lookup window's own services.
    struct Services {
        SessionPlatform session;
        Clipboard& clipboard;
        MailSlot& mailSlot;
    };

    LookupProgram(HINSTANCE instance, ProgramState& state, ProgramUi& ui, const Services& services);
    ~LookupProgram() override;
    LookupProgram(const LookupProgram&) = delete;
    LookupProgram& operator=(const LookupProgram&) = delete;

    // Creates the hidden lookup window and the program over it; false when the window could not be made.
    bool Create();
    HWND MainWindow() const { return main_; }
    ResidentProgram& Program() { return *program_; }
    // After start-up: the window takes the set-up start-up left for it.
    void Resident(const MainWindowSetup& setup);

    // The window's events.
    void OnFind() override;
    void OnRowChosen(int pasteButton) override;
    void OnCommand(int id) override;
    void OnHotKey(int id) override;
    void OnTimer(int id) override;
    void OnLinkOpen() override;
    void OnLinkExecute() override;
    void OnListFocus(bool hasFocus) override;
    void OnClose() override;
    void OnDestroy() override;

private:
    // The program's dialogs.
    bool ChangePassword(Session& session) override;
    void ChangeHotKey(zHotKey& hotKey) override;
    bool ChangeAddress(Session& session) override;
    void ShowCopyWindow(const CopyWindowState& window) override;
    void BringCopyWindowToFront() override;
    void ShowClipboardNotice(const ClipboardNotice& notice) override;
    void DestroyLookupWindow() override;
    void ShowAbout(const std::string& text) override;
    bool ShowChargingOption(const std::string& text) override;
    bool AskDefinitionsEditorAccess() override;
    void ShowDefinitionsEditor(DefinitionsEditor& editor, const DefinitionUploader& upload) override;
    void ReadDefinitionsEditor() override;
    void RenderDefinitionsEditor() override;
    // The lookup lists' question, with the information icon.
    bool AskYesNo(const std::string& text, const std::string& caption) override;

    // The advanced search panel's events.
    void OnAdvancedFind() override;
    void OnAdvancedClose() override;
    void OnAdvancedChoose(const std::string& key) override;
    LeavingCheck OnAdvancedInputLeft(AdvancedInput input) override;
    TypeAheadResult OnAdvancedListKey(ListBox box, const ComboEdit& edit, char32_t key) override;
    void OnAdvancedLoadNewLists() override;

    // The notification-area icon's events.
    void OnIconEvent(win32::IconEvent event);

    void Render();

    HINSTANCE instance_;
    ProgramState& state_;
    ProgramUi& ui_;
    Services services_;
    HWND main_ = nullptr;
    HWND panel_ = nullptr;  // the advanced search panel, a child of main_
    LookupWindowState window_;

    win32::Win32WindowTree windowTree_;
    win32::Win32KeyboardLayout keyboardLayout_;
    win32::Win32KeyboardInput keyboard_;
    win32::Win32Mouse mouse_;
    win32::Win32ConsoleInput console_;
    win32::Win32DdeClient dde_;
    std::unique_ptr<win32::Win32HotKeys> hotKeys_;
    std::unique_ptr<win32::Win32WindowTimers> timers_;
    std::unique_ptr<win32::Win32DdeSource> commandLink_;
    std::unique_ptr<win32::Win32OwnWindow> ownWindow_;
    std::unique_ptr<win32::Win32NotifyIcon> icon_;
    std::unique_ptr<ResidentProgram> program_;
    DefinitionsEditorDialog* editorDialog_ = nullptr;  // while the definitions editor is open
    BCryptKeyDerivation keyDerivation_;
    Pbkdf2PasswordHasher passwordHasher_{keyDerivation_};  // the editor's password
};

}  // namespace kestro::app
