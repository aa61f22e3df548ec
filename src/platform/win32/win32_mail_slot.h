#pragma once
// The command mail slot on Windows, and the writer's side that companion programs (and kestro-tool)
// use to send it a message.
#include <string>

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
    bool IsOpen() const override { return handle_ != nullptr; }
    bool Peek(std::size_t& nextSize, std::size_t& waiting) override;
    bool Take(std::size_t size, std::string& bytes) override;
    // The slot's handle (a HANDLE; null when none is open), for looking at its security.
    void* Handle() const { return handle_; }

private:
    void* handle_ = nullptr;
};

// Writes one message of these bytes to the existing slot of that name, as a client does; false with
// the reason in error when the slot can't be opened or written.
bool WriteMailSlotMessage(const std::string& name, const std::string& bytes, std::string& error);

}  // namespace kestro
