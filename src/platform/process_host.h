#pragma once
// What start-up asks of the operating system about this process and the machine: one running copy
// per user session, the Windows version, and starting a program and waiting for it.
#include <string>

namespace kestro {

struct OsVersion {
    int platformId = 2;  // 1: the Windows 95, 98 and ME family; 2: Windows NT and everything after it
    int major = 10;
    int minor = 0;
};

class ProcessHost {
public:
    virtual ~ProcessHost() = default;
    // True for the first copy of the program; false when another copy already runs. The claim is
    // held until the process ends.
    virtual bool ClaimSingleInstance() = 0;
    virtual OsVersion Version() = 0;
    // Starts the program (a full path) and waits until it ends. False when it could not be started.
    virtual bool RunAndWait(const std::string& program) = 0;
    // The running executable's file name without its folder and extension ("KestroLookup30100").
    virtual std::string ExecutableName() = 0;
};

}  // namespace kestro
