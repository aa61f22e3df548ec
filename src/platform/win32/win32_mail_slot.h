#pragma once
// The command mail slot on Windows.
#include "platform/mail_slot.h"

namespace kestro {

class Win32MailSlot : public MailSlot {
public:
    Win32MailSlot() = default;
    Win32MailSlot(const Win32MailSlot&) = delete;
    Win32MailSlot& operator=(const Win32MailSlot&) = delete;
    ~Win32MailSlot() override { Close(); }

    bool Create(const std::string& name) override;
    void Close() override;
    // The slot's handle for the reader (a HANDLE; null when none is open).
    void* Handle() const { return handle_; }

private:
    void* handle_ = nullptr;
};

}  // namespace kestro
