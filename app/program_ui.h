#pragma once
// How the program answers the core's messages and questions: message boxes above the user's
// application, pages in the user's browser, and the main-window steps around them.
#include <windows.h>

#include "common/program_state.h"
#include "platform/clipboard.h"
#include "platform/registry.h"
#include "server/server_ui.h"

namespace kestro::app {

class ProgramUi : public ServerUi {
public:
    ProgramUi(const ProgramState& state, Registry& registry, Clipboard& clipboard)
        : state_(state), registry_(registry), clipboard_(clipboard) {}
    // The lookup window, once it exists.
    void SetMainWindow(HWND window) { main_ = window; }

    void ShowMessage(const std::string& text, MessageIcon icon, const std::string& caption) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    // The same question with the information icon instead of the question mark.
    bool AskYesNoInformation(const std::string& text, const std::string& caption);
    void OpenPage(const std::string& address) override;
    void HideLookupWindow() override;
    void ShowLookupWindow() override;
    void ClearReturnedData() override;
    void EndProgram() override;
    void PutOnClipboard(const std::string& text) override;
    void Beep() override;

private:
    const ProgramState& state_;
    Registry& registry_;
    Clipboard& clipboard_;
    HWND main_ = nullptr;
};

}  // namespace kestro::app
