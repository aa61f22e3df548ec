#include "platform/win32/win32_mail_slot.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

#include "platform/win32/wide.h"

namespace kestro {

namespace {

// The SID of the logon session this process runs in ("S-1-5-5-X-Y"): the group of the process's token
// marked SE_GROUP_LOGON_ID. Empty when the token names none.
std::wstring LogonSessionSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    std::wstring text;
    DWORD size = 0;
    GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size != 0 && GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) {
        const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
        for (DWORD i = 0; i < groups->GroupCount; ++i) {
            if ((groups->Groups[i].Attributes & SE_GROUP_LOGON_ID) != SE_GROUP_LOGON_ID) continue;
            LPWSTR sid = nullptr;
            if (ConvertSidToStringSidW(groups->Groups[i].Sid, &sid)) {
                text = sid;
                LocalFree(sid);
            }
            break;
        }
    }
    CloseHandle(token);
    return text;
}

}  // namespace

bool Win32MailSlot::Create(const std::string& name) {
    // A mail slot made without a security descriptor takes messages from anyone, the network and the
    // other users signed in to this machine included, and each command calls the window up and may
    // spend a credit. The slot's access list allows this logon session alone: the programs the user
    // started in this sign-in. Not the user's SID, which would also let in the user's other logons
    // (a network logon, a service, a second session on a terminal server), and no entry for SYSTEM or
    // the administrators: the channel is for the user's own companion programs. The list is protected
    // so that nothing inherited widens it. Without a logon session to name there is no slot: never one
    // open to others.
    const std::wstring logonSid = LogonSessionSid();
    if (logonSid.empty()) return false;
    const std::wstring sddl = L"D:P(A;;GA;;;" + logonSid + L")";
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = sizeof sa;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        return false;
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
