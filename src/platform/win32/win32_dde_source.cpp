#include "platform/win32/win32_dde_source.h"

#include <vector>

#include "platform/win32/wide.h"

namespace kestro::win32 {
namespace {

// The DDEML callback carries no pointer of the caller's: the one source of the process is found
// through this.
Win32DdeSource* g_source = nullptr;

}  // namespace

Win32DdeSource::Win32DdeSource(HWND window, UINT openMessage, UINT executeMessage)
    : window_(window), openMessage_(openMessage), executeMessage_(executeMessage) {}

Win32DdeSource::~Win32DdeSource() { Stop(); }

bool Win32DdeSource::Start(const std::string& application, const std::string& topic) {
    if (instance_ != 0 || g_source != nullptr) return false;
    // A server that takes executes only: no advise loops, requests or pokes, and none of the
    // notifications of other programs' conversations.
    const DWORD flags = APPCMD_FILTERINITS | CBF_FAIL_ADVISES | CBF_FAIL_REQUESTS | CBF_FAIL_POKES |
                        CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS;
    if (DdeInitializeW(&instance_, &Win32DdeSource::Callback, flags, 0) != DMLERR_NO_ERROR) {
        instance_ = 0;
        return false;
    }
    g_source = this;
    application_ = DdeCreateStringHandleW(instance_, ToWide(application).c_str(), CP_WINUNICODE);
    topic_ = DdeCreateStringHandleW(instance_, ToWide(topic).c_str(), CP_WINUNICODE);
    if (!application_ || !topic_ || !DdeNameService(instance_, application_, nullptr, DNS_REGISTER)) {
        Stop();
        return false;
    }
    return true;
}

void Win32DdeSource::Stop() {
    if (instance_ == 0) return;
    if (application_) DdeNameService(instance_, application_, nullptr, DNS_UNREGISTER);
    if (application_) DdeFreeStringHandle(instance_, application_);
    if (topic_) DdeFreeStringHandle(instance_, topic_);
    application_ = topic_ = nullptr;
    DdeUninitialize(instance_);
    instance_ = 0;
    if (g_source == this) g_source = nullptr;
}

bool Win32DdeSource::NextCommand(std::string& command) {
    if (commands_.empty()) return false;
    command = std::move(commands_.front());
    commands_.pop_front();
    return true;
}

HDDEDATA CALLBACK Win32DdeSource::Callback(UINT type, UINT, HCONV, HSZ topic, HSZ, HDDEDATA data, ULONG_PTR,
                                           ULONG_PTR) {
    return g_source ? g_source->OnTransaction(type, topic, data) : nullptr;
}

HDDEDATA Win32DdeSource::OnTransaction(UINT type, HSZ topic, HDDEDATA data) {
    switch (type) {
    case XTYP_CONNECT:
        // Only our topic; the application name was filtered by DDEML already.
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DdeCmpStringHandles(topic, topic_) == 0));
    case XTYP_CONNECT_CONFIRM:
        PostMessageW(window_, openMessage_, 0, 0);
        return nullptr;
    case XTYP_EXECUTE: {
        if (DdeCmpStringHandles(topic, topic_) != 0) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
        const DWORD size = DdeGetData(data, nullptr, 0, 0);
        // This instance is a Unicode one: DDEML hands it the command as UTF-16 text, converting
        // from an ANSI client's bytes, and ends it with a null.
        std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
        DdeGetData(data, reinterpret_cast<LPBYTE>(text.data()), size, 0);
        commands_.push_back(ToUtf8(std::wstring(text.data())));
        PostMessageW(window_, executeMessage_, 0, 0);
        return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }
    default:
        return nullptr;
    }
}

}  // namespace kestro::win32
