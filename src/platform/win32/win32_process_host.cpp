/*
 * Answers the core's start-up questions through Windows. It claims the single instance, reads the
 * system version from the kernel and runs a program until it exits. ExecutablePath asks for the
 * module path with a buffer that doubles until the path fits. ExecutableFolder and ExecutableName
 * both cut that path at its last backslash or slash.
 */
#include "platform/win32/win32_process_host.h"

#include <windows.h>

#include "platform/win32/shell_utils.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/wide.h"

namespace kestro {

bool Win32ProcessHost::ClaimSingleInstance() { return win32::ClaimSingleInstance(); }

OsVersion Win32ProcessHost::Version() {
    // GetVersionEx answers 6.2 to programs without a compatibility manifest entry for later
    // versions; the kernel's own RtlGetVersion tells the truth.
    OsVersion v;
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                     reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                               : nullptr;
    // When ntdll lacks the export or the call returns a nonzero status, v is returned as it was
    // default-constructed.
    if (rtlGetVersion && rtlGetVersion(&info) == 0) {
        v.platformId = static_cast<int>(info.dwPlatformId);
        v.major = static_cast<int>(info.dwMajorVersion);
        v.minor = static_cast<int>(info.dwMinorVersion);
    }
    return v;
}

bool Win32ProcessHost::RunAndWait(const std::string& program) {
    // The quotes keep a path with spaces, such as C:\Program Files\x.exe, as one command-line
    // token.
    return kestro::RunAndWait("\"" + program + "\"", SW_SHOWNORMAL);
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // GetModuleFileNameW cuts a path that doesn't fit and returns the full buffer size, so
        // only n below the size proves the whole path arrived; otherwise the buffer grows 260,
        // 520, 1040 and so on.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return win32::ToUtf8(path);
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const auto slash = path.find_last_of("\\/");
    // A path without any separator gives an empty folder rather than ".".
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Win32ProcessHost::ExecutableName() {
    const std::string path = ExecutablePath();
    const auto slash = path.find_last_of("\\/");
    // For C:\Tools\lookup.exe this gives "lookup.exe", then "lookup" below; "a.b.exe" keeps "a.b",
    // and a name without a dot stays whole.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace kestro
