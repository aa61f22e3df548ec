/*
 * Reads the computer and user names, the temporary folder, the session number and the local
 * application data folder from Windows. Failures come back as an empty string or session 0, never
 * as an error.
 */
#include "platform/win32/win32_system_info.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win32/wide.h"

namespace kestro {

std::string Win32SystemInfo::ComputerName() {
    wchar_t buf[256] = {};
    DWORD size = 256;
    if (!GetComputerNameW(buf, &size)) return {};
    return win32::ToUtf8(buf);
}

std::string Win32SystemInfo::UserName() {
    wchar_t buf[257] = {};  // UNLEN + 1
    DWORD size = 257;
    if (!GetUserNameW(buf, &size)) return {};
    return win32::ToUtf8(buf);
}

std::string Win32SystemInfo::TempFolder() {
    wchar_t buf[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    // A result above the buffer size is the size the path would need, so the path didn't fit.
    if (n == 0 || n > MAX_PATH + 1) return {};
    std::wstring path(buf, n);
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return win32::ToUtf8(path);
}

unsigned Win32SystemInfo::SessionId() {
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return 0;
    return session;
}

std::string Win32SystemInfo::LocalAppDataFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) folder = win32::ToUtf8(path);
    CoTaskMemFree(path);  // the shell allocates the text even when the call fails
    return folder;
}

}  // namespace kestro
