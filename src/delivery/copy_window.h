#pragma once
// The clipboard template and the copy window of clipboard mode, and the small notice that tells
// the user what the playback left on the clipboard.
#include <optional>
#include <string>

#include "lookup/address_record.h"
#include "platform/file_system.h"

namespace kestro {

// The user's template file in the program directory.
inline constexpr const char* kClipboardTemplateFile = "ClipboardTemplate.txt";
inline constexpr const char* kCopyWindowCaption = "Address data to copy to clipboard";

// Used when the template file is missing or empty: the seven address fields, one a line.
std::string DefaultClipboardTemplate();

// The template: the text between the first "<clipformat>" and "</clipformat>" of the file's text
// (empty without the markers), or the default template when there is no file text or it is empty.
std::string ClipboardTemplate(const std::optional<std::string>& fileText);

// The template filled in: upper-cased whole (placeholders match in any case, literal text comes out
// in upper case), every placeholder replaced, then each "<BR>" a CR LF line break.
std::string ComposeClipboardText(const std::string& clipTemplate, const AddressRecord& address);

// What the copy window shows; the window renders it modally, and the composed text (not what the
// user may have edited in the box) goes on the clipboard afterwards.
struct CopyWindowState {
    std::string Caption = kCopyWindowCaption;
    std::string Text;  // InpCopyData
    std::string ButtonCaption = "Copy";
};

// The copy window for the address, the template read afresh from the folder.
CopyWindowState ShowCopyWindow(FileSystem& files, const std::string& folder, const AddressRecord& address);

// The notice after a playback: a small top-most window that closes itself.
struct ClipboardNotice {
    std::string Caption;
    std::string Label;
    int CloseAfterMilliseconds = 5000;
};

}  // namespace kestro
