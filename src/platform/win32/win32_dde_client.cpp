#include "platform/win32/win32_dde_client.h"

#include <windows.h>
#include <dde.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/wide.h"

namespace kestro::win32 {
namespace {

// A client-only instance gets no transactions of its own to answer.
HDDEDATA CALLBACK IgnoreCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

std::string ToAnsi(const std::string& utf8) {
    const std::wstring wide = ToWide(utf8);
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string ansi(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), n, nullptr, nullptr);
    }
    return ansi;
}

std::string FromAnsi(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
    return ToUtf8(wide);
}

const char* DdemlErrorText(UINT code) {
    switch (code) {
    case DMLERR_NO_CONV_ESTABLISHED: return "no program answered";
    case DMLERR_DATAACKTIMEOUT: return "no answer to the request in time";
    case DMLERR_POKEACKTIMEOUT: return "no answer to the poke in time";
    case DMLERR_EXECACKTIMEOUT: return "no answer to the command in time";
    case DMLERR_NOTPROCESSED: return "the program refused the item";
    case DMLERR_BUSY: return "the program is busy";
    case DMLERR_SERVER_DIED: return "the program ended the conversation";
    case DMLERR_REENTRANCY: return "another DDE transaction is still waiting";
    case DMLERR_INVALIDPARAMETER: return "invalid parameter";
    case DMLERR_DLL_NOT_INITIALIZED: return "DDE not initialised";
    case DMLERR_MEMORY_ERROR: return "out of memory";
    case DMLERR_SYS_ERROR: return "system error";
    default: return "DDE failure";
    }
}

// A string handle for the length of one call.
class StringHandle {
public:
    StringHandle(DWORD instance, const std::string& text)
        : instance_(instance), handle_(DdeCreateStringHandleW(instance, ToWide(text).c_str(), CP_WINUNICODE)) {}
    ~StringHandle() {
        if (handle_) DdeFreeStringHandle(instance_, handle_);
    }
    StringHandle(const StringHandle&) = delete;
    StringHandle& operator=(const StringHandle&) = delete;
    HSZ get() const { return handle_; }

private:
    DWORD instance_;
    HSZ handle_;
};

}  // namespace

Win32DdeClient::~Win32DdeClient() {
    Disconnect();
    if (instance_) DdeUninitialize(instance_);
}

DdeResult Win32DdeClient::Failed() const {
    const UINT code = instance_ ? DdeGetLastError(instance_) : DMLERR_DLL_NOT_INITIALIZED;
    char number[16];
    std::snprintf(number, sizeof number, "0x%04X", code);
    return {false, {}, std::string(DdemlErrorText(code)) + " (DDE error " + number + ")"};
}

DdeResult Win32DdeClient::Connect(const std::string& application, const std::string& topic) {
    Disconnect();
    if (!instance_) {
        DWORD instance = 0;
        if (DdeInitializeW(&instance, IgnoreCallback, APPCMD_CLIENTONLY | CBF_SKIP_ALLNOTIFICATIONS, 0) !=
            DMLERR_NO_ERROR) {
            return {false, {}, "DDE could not be initialised"};
        }
        instance_ = instance;
    }
    const StringHandle service(instance_, application);
    const StringHandle topicName(instance_, topic);
    // DdeConnect asks every top-level window whether it serves the name (WM_DDE_INITIATE) and takes
    // the first that does; names are compared without regard to case.
    conversation_ = DdeConnect(instance_, service.get(), topicName.get(), nullptr);
    if (!conversation_) return Failed();
    trailingAck_ = TrailingAck::Unknown;
    return {true, {}, {}};
}

DdeResult Win32DdeClient::Request(const std::string& item) {
    if (!conversation_) return {false, {}, "no conversation"};
    const StringHandle name(instance_, item);
    DWORD status = 0;
    // A synchronous transaction: DDEML waits for the answer for at most the time-out, then fails with
    // DMLERR_DATAACKTIMEOUT. Messages sent to this thread's windows are answered meanwhile.
    HDDEDATA data =
        DdeClientTransaction(nullptr, 0, conversation_, name.get(), CF_TEXT, XTYP_REQUEST, timeoutMs_, &status);
    if (!data) return Failed();
    const DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::string bytes(size, '\0');
    if (size > 0) DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
    DdeFreeDataHandle(data);
    // CF_TEXT ends at its first NUL; the data handle may be longer than the text.
    bytes.resize(std::strlen(bytes.c_str()));
    TakeTrailingAck();
    return {true, FromAnsi(bytes), {}};
}

// Wine's DDEML server follows the data of a request with a positive WM_DDE_ACK that Windows does not
// send. Left in the queue, that stray acknowledgement would be taken as the answer to the next
// transaction: a request would fail as refused, a poke would count as done before the server answered.
// So after each request the client waits briefly for it and hands it to DDEML's window of the
// conversation. The first request of a conversation finds out whether the server sends one; a
// server that does not costs that one short wait.
void Win32DdeClient::TakeTrailingAck() {
    if (trailingAck_ == TrailingAck::Never) return;
    CONVINFO info{};
    info.cb = sizeof info;
    if (!DdeQueryConvInfo(conversation_, QID_SYNC, &info)) return;
    const ULONGLONG end =
        GetTickCount64() + (trailingAck_ == TrailingAck::Always ? kTrailingAckWaitMs : kTrailingAckProbeMs);
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, info.hwnd, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE)) {
            DispatchMessageW(&msg);
            trailingAck_ = TrailingAck::Always;
            return;
        }
        if (GetTickCount64() >= end) break;
        ::Sleep(2);
    }
    if (trailingAck_ == TrailingAck::Unknown) trailingAck_ = TrailingAck::Never;
}

DdeResult Win32DdeClient::Poke(const std::string& item, const std::string& value) {
    if (!conversation_) return {false, {}, "no conversation"};
    const StringHandle name(instance_, item);
    std::string text = ToAnsi(value);
    DWORD status = 0;
    // The NUL is part of CF_TEXT data.
    if (!DdeClientTransaction(reinterpret_cast<LPBYTE>(text.data()), static_cast<DWORD>(text.size() + 1),
                              conversation_, name.get(), CF_TEXT, XTYP_POKE, timeoutMs_, &status)) {
        return Failed();
    }
    // The server's acknowledgement decides: under Wine the call's result alone has let a refused poke
    // through as done.
    if (!(status & DDE_FACK)) return {false, {}, DdemlErrorText(DMLERR_NOTPROCESSED)};
    return {true, {}, {}};
}

void Win32DdeClient::Disconnect() {
    // A server's late answer to a transaction that timed out has no conversation left to land in.
    if (conversation_) DdeDisconnect(conversation_);
    conversation_ = nullptr;
}

}  // namespace kestro::win32
