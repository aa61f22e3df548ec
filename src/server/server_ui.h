#pragma once
// What the server requests need from the user interface: messages, yes/no questions, pages opened
// in the browser, and the few main-window steps around them. The program answers with message
// boxes and the shell; kestro-tool and the tests answer with a script.
#include <string>

namespace kestro {

// None: a plain box, without an icon.
enum class MessageIcon { Information, Critical, Exclamation, Question, None };

class ServerUi {
public:
    virtual ~ServerUi() = default;
    // A message box with one OK button; caption is the box's title.
    virtual void ShowMessage(const std::string& text, MessageIcon icon, const std::string& caption) = 0;
    // A question with Yes and No buttons and the question icon; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // Opens an address or a file with the shell's document opener (the user's browser).
    virtual void OpenPage(const std::string& address) = 0;

    // Main-window steps; nothing by default.
    virtual void HideLookupWindow() {}
    virtual void ShowLookupWindow() {}
    virtual void RestoreMousePointer() {}
    virtual void ShowStatus(const std::string&) {}
    // Clears the per-user setting ReturnedData before the user leaves for the browser, so that a
    // commanding program does not take an old address as the answer.
    virtual void ClearReturnedData() {}
    // The server sent a page instead of an answer while an account was being opened: the program
    // can't go on and ends.
    virtual void EndProgram() {}
    // The server's reply, when the internet access test failed, goes to the clipboard.
    virtual void PutOnClipboard(const std::string&) {}
    // The system's default beep.
    virtual void Beep() {}
};

}  // namespace kestro
