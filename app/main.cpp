// KestroLookup: the resident lookup program. wWinMain creates the shared services once, runs
// start-up, and leaves the hidden lookup window waiting for a hot key.
#include <windows.h>

#include <memory>
#include <string>

#include "common/program_state.h"
#include "lookup_program.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_mapped_file.h"
#include "platform/win32/win32_mail_slot.h"
#include "platform/win32/win32_process_host.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system_info.h"
#include "platform/win32/wininet_client.h"
#include "program_ui.h"
#include "shell/local_address_data.h"
#include "shell/startup_sequence.h"
#include "startup_windows.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    using namespace kestro;
    ProgramState state;
    Win32FileSystem files;
    Win32Registry registry;
    Win32Clock clock;
    Win32SystemInfo system;
    win32::Win32Clipboard clipboard;
    win32::WinInetClient http;
    app::ProgramUi ui(state, registry, clipboard);
    Win32MailSlot mailSlot;
    app::LookupProgram window(instance, state, ui, {{files, registry, clock, system, http, ui}, clipboard, mailSlot});
    // The lookup window exists (hidden) before start-up: its hot keys and timers belong to it.
    if (!window.Create()) return 1;
    ResidentProgram& program = window.Program();

    Win32ProcessHost process;
    // The local address-data component, created here once; start-up opens the data files of a
    // local-data installation through it, and Find and the selection read from it afterwards.
    LocalAddressData localData([] { return std::make_unique<Win32MappedFile>(); }, files);
    program.UseLocalData(localData, localData);
    app::StartUpWindows windows(instance, program.session(), ui);
    StartUpContext context{program.session(), windows, ui, program, process, mailSlot, localData, ExecutableFolder()};
    MainWindowSetup setup;
    if (RunStartUp(context, win32::ToUtf8(commandLine ? commandLine : L""), setup) == StartUpOutcome::Ended) {
        DestroyWindow(window.MainWindow());
        return 0;
    }
    window.Resident(setup);

    win32::RunMessageLoop();
    return 0;
}
