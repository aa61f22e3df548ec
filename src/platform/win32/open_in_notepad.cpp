#include "platform/win32/open_in_notepad.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "common/files.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"

namespace kestro::win32 {

bool OpenInNotepad(const std::string& path) {
    Win32FileSystem files;
    if (!FileExists(files, path)) return false;
    // Quoted, so that a folder name with blanks stays one argument.
    const std::wstring parameters = L"\"" + ToWide(path) + L"\"";
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", L"notepad.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace kestro::win32
