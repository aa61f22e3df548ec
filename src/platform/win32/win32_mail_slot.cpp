#include "platform/win32/win32_mail_slot.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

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
    // No limit on a message's size; a read time-out of 0, so that reads return at once.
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

bool Win32MailSlot::Peek(std::size_t& nextSize, std::size_t& waiting) {
    nextSize = 0;
    waiting = 0;
    if (handle_ == nullptr) return false;
    DWORD size = 0;
    DWORD count = 0;
    if (!GetMailslotInfo(static_cast<HANDLE>(handle_), nullptr, &size, &count, nullptr)) return false;
    // The next size reads MAILSLOT_NO_MESSAGE, not 0, when nothing waits.
    if (size != MAILSLOT_NO_MESSAGE) nextSize = size;
    waiting = count;
    return true;
}

bool Win32MailSlot::Take(std::size_t size, std::string& bytes) {
    bytes.clear();
    if (handle_ == nullptr || size == 0 || size > MAXDWORD) return false;
    std::vector<char> buffer(size);
    DWORD read = 0;
    if (!ReadFile(static_cast<HANDLE>(handle_), buffer.data(), static_cast<DWORD>(size), &read, nullptr)) {
        return false;
    }
    bytes.assign(buffer.data(), read);
    return true;
}

bool WriteMailSlotMessage(const std::string& name, const std::string& bytes, std::string& error) {
    // A writer opens the existing slot: write access, shared for reading, normal attributes.
    HANDLE slot = CreateFileW(win32::ToWide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (slot == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        error = "the mail slot " + name + " can't be opened (error " + std::to_string(code) + ")";
        if (code == ERROR_FILE_NOT_FOUND) error += ": no program has it open";
        return false;
    }
    DWORD written = 0;
    const bool ok = WriteFile(slot, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    if (!ok) error = "the message could not be written to " + name + " (error " + std::to_string(GetLastError()) + ")";
    CloseHandle(slot);
    return ok;
}

}  // namespace kestro
