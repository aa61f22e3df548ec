#pragma once
// The routes an address selection hands the address to, and the window around it, as interfaces
// the selection calls: the program wires the real ones, tests record what they are given.
#include <string>

#include "delivery/copy_window.h"
#include "interfacing/interface_defs.h"
#include "interfacing/playback.h"
#include "lookup/address_record.h"

namespace kestro {

// The CRMs reached by dynamic data exchange, each given the main window's address boxes (read as
// each value is sent; a sender may change them, and they stay changed) and the paste button.
class CrmLink {
public:
    virtual ~CrmLink() = default;
    virtual void SendToMaximiser(AddressRecord& boxes, int pasteButton) = 0;
    virtual void SendToGoldmine(AddressRecord& boxes, int pasteButton) = 0;
    virtual void SendToACT(AddressRecord& boxes, int pasteButton) = 0;
};

// What a playback leaves for the clipboard.
struct PlaybackOutcome {
    bool noClipboardOffer = false;  // the definition asks not to offer the clipboard
    std::string clipboardText;      // the whole address, for the user to paste
    std::string clipboardCompany;   // the company name, for the user to paste
    std::string stoppedMessage{};   // why the playback stopped before the end; empty when it did not
    std::string receiptMessage{};   // what did not arrive whole in the application; empty when all did
};

// The playback of the matched definition into the target application.
class AddressPlayback {
public:
    virtual ~AddressPlayback() = default;
    // allUpperCase: the program's all-upper-case option, every field typed in upper case.
    virtual PlaybackOutcome Play(int pasteButton, const AddressRecord& address, bool us, bool allUpperCase) = 0;
    // Uploads the user definition of that number when it is marked for upload.
    virtual void SendToServerIfNeedBe(long definitionId) = 0;
};

// The playback through the definitions object: the address typed literally, whatever characters
// its values hold (the playback escapes them); the upload with the window texts of the activation.
class DefinitionPlayback : public AddressPlayback {
public:
    DefinitionPlayback(InterfaceDefClass& definitions, PlaybackDesktop& desktop, const PlaybackWindow& window,
                       const WindowInformation& activation, DefinitionUploader upload)
        : definitions_(definitions), desktop_(desktop), window_(window), activation_(activation),
          upload_(std::move(upload)) {}
    PlaybackOutcome Play(int pasteButton, const AddressRecord& address, bool us, bool allUpperCase) override;
    void SendToServerIfNeedBe(long definitionId) override;

private:
    InterfaceDefClass& definitions_;
    PlaybackDesktop& desktop_;
    const PlaybackWindow& window_;
    const WindowInformation& activation_;
    DefinitionUploader upload_;
};

// The lookup window and the program's other windows as the selection uses them.
class SelectionUi {
public:
    virtual ~SelectionUi() = default;
    // Puts the lookup window away; keepText keeps the search text.
    virtual void HideMeNow(bool keepText) = 0;
    virtual void EndTips() = 0;
    // A top-most message box with the critical icon.
    virtual void ShowTopMessage(const std::string& text, const std::string& caption) = 0;
    // Shows the copy window modally; returns when the user has closed it.
    virtual void ShowCopyWindow(const CopyWindowState& window) = 0;
    // Shows the notice without waiting for it.
    virtual void ShowClipboardNotice(const ClipboardNotice& notice) = 0;
    // Hides the main window before a playback types into the target.
    virtual void HideMainWindow() = 0;
    // The advanced-search frame's close button.
    virtual void ResetAdvancedSearch() = 0;
};

}  // namespace kestro
