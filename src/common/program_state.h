#pragma once
// The one program-wide state object: the values start-up settles and every part reads.
#include <string>

#include "common/window_information.h"
#include "kestro_version.h"

namespace kestro {

// The error an error trap caught and has not yet reported; the error log records it.
struct PendingError {
    long number = 0;
    std::string description;
};

// The running program's version by default.
struct ProgramVersion {
    int major = KESTRO_VERSION_MAJOR;
    int minor = KESTRO_VERSION_MINOR;
    int revision = KESTRO_VERSION_REVISION;
};

struct ProgramState {
    // The program folder: the executable and what an administrator placed beside it.
    std::string InstallPath;
    // Where the program keeps what it writes for its user (common/user_files.h); empty: InstallPath.
    std::string UserDataPath;
    std::string ProgramTitle = "Desktop Kestro Postcode Lookup";
    std::string CurrentStep;
    PendingError Error;
    ProgramVersion Version;
    WindowInformation WindowInfo;  // the application described at the last activation

    // Start-up flags, read once from the marker files.
    bool DevMachineFlag = false;
    bool DebugLogOn = false;
    bool StopwatchOn = false;
    bool LocalFullData = false;
    bool LocalThoroughfareData = false;
    bool LocalDataMode = false;
    bool VistaFlag = false;

    // Monotonic seconds at the last StartStopWatch.
    double StopWatchStart = 0.0;
};

}  // namespace kestro
