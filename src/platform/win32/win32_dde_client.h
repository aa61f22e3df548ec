#pragma once
#include <string>

#include "platform/dde_client.h"

struct HCONV__;

namespace kestro::win32 {

// A DDE client on DDEML. Values travel as CF_TEXT in the Windows ANSI code page, the format the
// CRM programs' servers speak. Every transaction waits at most kTransactionTimeoutMs for the
// server's answer. Use one object per thread; it lives on the thread that created it.
class Win32DdeClient : public DdeClient {
public:
    static constexpr unsigned kTransactionTimeoutMs = 5000;

    explicit Win32DdeClient(unsigned timeoutMs = kTransactionTimeoutMs) : timeoutMs_(timeoutMs) {}
    ~Win32DdeClient() override;
    Win32DdeClient(const Win32DdeClient&) = delete;
    Win32DdeClient& operator=(const Win32DdeClient&) = delete;

    DdeResult Connect(const std::string& application, const std::string& topic) override;
    DdeResult Request(const std::string& item) override;
    DdeResult Poke(const std::string& item, const std::string& value) override;
    void Disconnect() override;

private:
    // How long to wait for the acknowledgement some servers send after a request's data.
    static constexpr unsigned kTrailingAckProbeMs = 200;  // not yet known whether this server sends one
    static constexpr unsigned kTrailingAckWaitMs = 1000;  // it does
    enum class TrailingAck { Unknown, Always, Never };

    DdeResult Failed() const;
    void TakeTrailingAck();

    unsigned timeoutMs_;
    TrailingAck trailingAck_ = TrailingAck::Unknown;
    unsigned long instance_ = 0;
    HCONV__* conversation_ = nullptr;
};

}  // namespace kestro::win32
