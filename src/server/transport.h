#pragma once
// The fetch under every request to the lookup server: one GET of a full address, the reply text as
// received, or exactly "TimeOut" when no reply came.
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/http_client.h"

namespace kestro {

// The reply text that stands for "no reply".
inline constexpr const char* kTimeOutReply = "TimeOut";
// The file in the program directory that names the proxy for port 80.
inline constexpr const char* kProxySettingsFile = "RegServerProxySettings.xml";

class Transport {
public:
    Transport(HttpClient& client, FileSystem& files, Clock& clock)
        : client_(client), files_(files), clock_(clock) {}

    // Lets the user interface handle its pending events while a fetch waits (the window message
    // loop in the program; nothing in tools). Called every few milliseconds.
    std::function<void()> ProcessEvents;
    // The STOP button: true gives up the fetch at once.
    std::function<bool()> StopRequested;
    // Seconds a fetch may take before it gives up. Tests shorten it.
    double TimeoutSeconds = 30.0;

    // The reply to a GET of address: the body exactly as received, even under an HTTP error status;
    // "" for an empty address (nothing is sent); "TimeOut" when no complete reply came in time, when
    // STOP was pressed, and at once when the transfer failed (a refused connection, an address that
    // can't be reached, a secure server whose certificate this computer refuses). directory holds the proxy settings file, read at the first fetch of a run.
    std::string GetURL(const std::string& address, const std::string& directory);

    // How the last fetch ended: whether STOP ended it (the internet advice is not shown then).
    bool LastStopped() const { return lastStopped_; }
    HttpOutcome LastOutcome() const { return lastOutcome_; }
    // What went wrong with the last fetch, with the values of passwords replaced by "***".
    const std::string& LastError() const { return lastError_; }
    // Whether the last fetch ended because the server's certificate was refused, and why.
    CertificateProblem LastCertificateProblem() const { return lastCertificate_; }
    // The proxy in use ("" for none), once the first fetch has looked at the settings file.
    const std::string& Proxy() const { return proxy_; }

private:
    void ApplyProxySettings(const std::string& directory);

    HttpClient& client_;
    FileSystem& files_;
    Clock& clock_;
    bool proxyApplied_ = false;
    std::string proxy_;
    bool lastStopped_ = false;
    HttpOutcome lastOutcome_ = HttpOutcome::Complete;
    std::string lastError_;
    CertificateProblem lastCertificate_ = CertificateProblem::None;
};

// The proxy named by the text of a proxy settings file: the content of <Proxy_Port_80>, blanks
// around it kept; "" when the element is missing or holds only blanks.
std::string ProxyFromSettings(const std::string& fileText);

}  // namespace kestro
