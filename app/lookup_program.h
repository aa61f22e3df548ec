#pragma once
// The resident program: the session, the lookup window, its hot keys, timers and activation, wired
// once in wWinMain. It answers the window's events by calling the core and rendering what it leaves.
#include <windows.h>

#include <memory>
#include <string>

#include "change_password_dialog.h"
#include "delivery/crm_links.h"
#include "delivery/delivery_routes.h"
#include "delivery/record_fetch.h"
#include "delivery/select_address.h"
#include "lookup/find_services.h"
#include "lookup/lookup_window_state.h"
#include "main_window.h"
#include "platform/clipboard.h"
#include "platform/mail_slot.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/win32_dde_client.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_dde_source.h"
#include "platform/win32/win32_mouse.h"
#include "platform/win32/win32_hot_keys.h"
#include "platform/win32/win32_own_window.h"
#include "platform/win32/win32_window_timers.h"
#include "platform/win32/win32_window_tree.h"
#include "program_ui.h"
#include "shell/activation.h"
#include "shell/activation_hot_keys.h"
#include "shell/activation_state.h"
#include "shell/hot_key.h"
#include "shell/session.h"
#include "shell/startup_sequence.h"

namespace kestro::app {

class LookupProgram : public MainWindowHandler,
                      public StartUpHotKeys,
                      public ActivationWindows,
                      public SelectionUi {
public:
    LookupProgram(HINSTANCE instance, Session& session, ProgramUi& ui, Clipboard& clipboard, MailSlot& mailSlot);
    ~LookupProgram() override;
    LookupProgram(const LookupProgram&) = delete;
    LookupProgram& operator=(const LookupProgram&) = delete;

    // Creates the hidden lookup window; false when it could not be made.
    bool CreateWindows();
    HWND MainWindow() const { return main_; }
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

    // The selection's windows.
    void HideMeNow(bool keepText) override;
    void EndTips() override;
    void ShowTopMessage(const std::string& text, const std::string& caption) override;
    void ShowCopyWindow(const CopyWindowState& window) override;
    void ShowClipboardNotice(const ClipboardNotice& notice) override;
    void HideMainWindow() override;
    void ResetAdvancedSearch() override {}

    // Start-up's hot keys.
    void LoadAndSetHotKey() override;
    void SuppressCtrlF12() override;
    int ActivationKeyCode() const override;

private:
    void Render();
    // A command from another program: the window comes up as the hot key brings it, with the command.
    void ActivateWithCommand(const std::string& command);

    HINSTANCE instance_;
    Session& session_;
    ProgramUi& ui_;
    Clipboard& clipboard_;
    MailSlot& mailSlot_;
    HWND main_ = nullptr;
    bool ending_ = false;
    bool thoroughfareChecked_ = false;

    LookupWindowState window_;
    ActivationState activationState_;
    win32::Win32WindowTree windowTree_;
    win32::Win32KeyboardLayout keyboardLayout_;
    win32::Win32KeyboardInput keyboard_;
    std::unique_ptr<win32::Win32HotKeys> hotKeys_;
    std::unique_ptr<win32::Win32WindowTimers> timers_;
    std::unique_ptr<win32::Win32DdeSource> ddeSource_;
    bool linkOpenShowing_ = false;  // the "Open" box of a DDE conversation is up
    std::unique_ptr<win32::Win32OwnWindow> ownWindow_;
    std::unique_ptr<ActivationHotKeys> activationHotKeys_;
    std::unique_ptr<zHotKey> userHotKey_;
    std::unique_ptr<LookupActivation> activation_;
    std::unique_ptr<ChangePasswordDialog> changePassword_;
    std::unique_ptr<FindServices> find_;
    // The delivery of a chosen address.
    Win32Clock clock_;
    win32::Win32Mouse mouse_;
    PlaybackWindow playbackWindow_;
    std::unique_ptr<PlaybackDesktop> desktop_;
    std::unique_ptr<ServerRecordFetcher> fetcher_;
    win32::Win32DdeClient dde_;
    std::unique_ptr<DdeCrmLink> crm_;
    std::unique_ptr<DefinitionPlayback> playback_;
    std::unique_ptr<SelectionServices> selection_;
};

}  // namespace kestro::app
