// KestroLookup: the resident lookup program. Start-up settles the program state, then the hidden
// lookup window waits for the user.
#include <windows.h>

#include <string>

#include "common/logs.h"
#include "common/program_state.h"
#include "common/services.h"
#include "lookup/lookup_window_state.h"
#include "main_window.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system_info.h"
#include "shell/startup.h"

namespace {

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return kestro::win32::ToUtf8(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace kestro;
    ProgramState state;
    Win32FileSystem files;
    Win32Registry registry;
    Win32Clock clock;
    Win32SystemInfo system;
    Services services{state, files, registry, clock, system};

    state.CurrentStep = "main (Initialising) : 0 ";
    const auto install = ReadInstallPath(registry, ExecutableFolder());
    state.InstallPath = install.path;
    ReadMarkerFlags(state, files);
    if (!install.fromRegistry) {
        WriteErrorLog(services, "Cannot read the installed folder from the registry, using " + install.path);
    }

    if (!win32::ClaimSingleInstance()) {
        if (state.StopwatchOn) WriteLog(services, "StopWatch", "END cause already intstance");
        return 0;
    }

    LookupWindowState window;
    HWND main = app::CreateMainWindow(instance, window);
    if (!main) return 1;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(main, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
