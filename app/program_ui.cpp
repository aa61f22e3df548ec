/*
 * Carries out the core's ServerUi requests on Windows. Messages and yes/no questions go through
 * ShowTopMessage under the program title, pages open through the shell, and the window steps act
 * on the lookup window handed over by SetMainWindow. Before that call, hiding and showing do
 * nothing, and EndProgram posts a quit message instead.
 */
#include "program_ui.h"

#include <shellapi.h>

#include "delivery/returned_data.h"
#include "platform/win32/top_message.h"
#include "platform/win32/wide.h"

namespace kestro::app {

namespace {

// Information, and any value not listed, gives the information icon; None adds no icon at all.
int IconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return MB_ICONERROR;
    case MessageIcon::Exclamation:
        return MB_ICONWARNING;
    case MessageIcon::Question:
        return MB_ICONQUESTION;
    case MessageIcon::None:
        return 0;
    case MessageIcon::Information:
        break;
    }
    return MB_ICONINFORMATION;
}

}  // namespace

void ProgramUi::ShowMessage(const std::string& text, MessageIcon icon, const std::string& caption) {
    ShowTopMessage(state_.ProgramTitle, text, MB_OK | IconStyle(icon), caption);
}

bool ProgramUi::AskYesNo(const std::string& text, const std::string& caption) {
    // Any answer other than Yes, a closed box included, counts as no.
    return ShowTopMessage(state_.ProgramTitle, text, MB_YESNO | MB_ICONQUESTION, caption) == IDYES;
}

bool ProgramUi::AskYesNoInformation(const std::string& text, const std::string& caption) {
    return ShowTopMessage(state_.ProgramTitle, text, MB_YESNO | MB_ICONINFORMATION, caption) == IDYES;
}

void ProgramUi::OpenPage(const std::string& address) {
    ShellExecuteW(main_, L"open", win32::ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ProgramUi::HideLookupWindow() {
    if (main_) ShowWindow(main_, SW_HIDE);
}

void ProgramUi::ShowLookupWindow() {
    if (main_) ShowWindow(main_, SW_SHOW);
}

void ProgramUi::ClearReturnedData() { kestro::ClearReturnedData(registry_); }

// With a window, the program ends through the window's destruction; without one, the quit message
// ends the message loop directly.
void ProgramUi::EndProgram() {
    if (main_) {
        DestroyWindow(main_);
    } else {
        PostQuitMessage(0);
    }
}

void ProgramUi::PutOnClipboard(const std::string& text) { clipboard_.SetText(text); }

void ProgramUi::Beep() { MessageBeep(MB_OK); }

}  // namespace kestro::app
