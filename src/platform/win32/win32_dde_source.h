#pragma once
// A window's DDE source side on DDEML: it serves one application and topic, reports each
// conversation a client opens and queues each command a client executes. Both reach the window as
// posted messages, so that nothing of the program runs inside the DDE callback.
#include <windows.h>
// WIN32_LEAN_AND_MEAN leaves DDEML out of windows.h.
#include <ddeml.h>

#include <deque>
#include <string>

#include "platform/command_link.h"

namespace kestro::win32 {

class Win32DdeSource final : public CommandLink {
public:
    // openMessage is posted when a client opens a conversation; executeMessage when a command waits.
    Win32DdeSource(HWND window, UINT openMessage, UINT executeMessage);
    ~Win32DdeSource() override;
    Win32DdeSource(const Win32DdeSource&) = delete;
    Win32DdeSource& operator=(const Win32DdeSource&) = delete;

    // Registers the application name; false when DDEML could not start or refused the name.
    bool Start(const std::string& application, const std::string& topic) override;
    void Stop() override;

    // Takes the oldest waiting command; false when none waits.
    bool NextCommand(std::string& command) override;

private:
    static HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV conversation, HSZ topic, HSZ item,
                                      HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);
    HDDEDATA OnTransaction(UINT type, HSZ topic, HDDEDATA data);

    HWND window_;
    UINT openMessage_;
    UINT executeMessage_;
    DWORD instance_ = 0;
    HSZ application_ = nullptr;
    HSZ topic_ = nullptr;
    std::deque<std::string> commands_;
};

}  // namespace kestro::win32
