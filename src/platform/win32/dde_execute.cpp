#include "platform/win32/dde_execute.h"

#include <windows.h>
// WIN32_LEAN_AND_MEAN leaves DDEML out of windows.h.
#include <ddeml.h>

#include "platform/win32/wide.h"

namespace kestro::win32 {
namespace {

HDDEDATA CALLBACK IgnoreAll(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

}  // namespace

bool DdeExecute(const std::string& application, const std::string& topic, const std::string& command,
                unsigned timeoutMs, std::string& error) {
    DWORD instance = 0;
    if (DdeInitializeW(&instance, IgnoreAll, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        error = "DDE could not be started";
        return false;
    }
    HSZ service = DdeCreateStringHandleW(instance, ToWide(application).c_str(), CP_WINUNICODE);
    HSZ subject = DdeCreateStringHandleW(instance, ToWide(topic).c_str(), CP_WINUNICODE);
    bool ok = false;
    HCONV conversation = DdeConnect(instance, service, subject, nullptr);
    if (conversation == nullptr) {
        error = "no DDE server answers " + application + "|" + topic;
    } else {
        // From a Unicode instance the command travels as UTF-16 text with its null.
        const std::wstring wide = ToWide(command);
        DWORD result = 0;
        HDDEDATA done = DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(wide.c_str())),
                                             static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)), conversation,
                                             nullptr, 0, XTYP_EXECUTE, timeoutMs, &result);
        if (done) {
            ok = true;
        } else {
            const UINT code = DdeGetLastError(instance);
            error = code == DMLERR_EXECACKTIMEOUT ? "the DDE server did not answer in time"
                                                  : "the DDE server refused the command (error " +
                                                        std::to_string(code) + ")";
        }
        DdeDisconnect(conversation);
    }
    if (service) DdeFreeStringHandle(instance, service);
    if (subject) DdeFreeStringHandle(instance, subject);
    DdeUninitialize(instance);
    return ok;
}

}  // namespace kestro::win32
