#include "platform/win32/win32_mail_slot.h"

#include <windows.h>
#include <sddl.h>

#include "platform/win32/wide.h"

namespace kestro {

bool Win32MailSlot::Create(const std::string& name) {
    // Mail slots accept writers from other machines of the domain by default. Commands are for the
    // programs of this machine only: network logons (NU) are denied, everybody else may write.
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = sizeof sa;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;GA;;;NU)(A;;GA;;;WD)", SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        return false;  // never a slot open to the network
    }
    sa.lpSecurityDescriptor = descriptor;
    HANDLE slot = CreateMailslotW(win32::ToWide(name).c_str(), 0, 0, &sa);
    LocalFree(descriptor);
    if (slot == INVALID_HANDLE_VALUE) return false;
    Close();
    handle_ = slot;
    return true;
}

void Win32MailSlot::Close() {
    if (handle_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}

}  // namespace kestro
