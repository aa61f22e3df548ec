#include "server/transport.h"

#include "common/files.h"
#include "common/tags.h"
#include "server/request_address.h"

namespace kestro {

std::string ProxyFromSettings(const std::string& fileText) {
    // One blank on each side, so that an element at the very start or end of the file reads alike.
    const std::string text = " " + fileText + " ";
    std::string proxy = GetBetweenTags("<Proxy_Port_80>", std::string_view(text), "</Proxy_Port_80>");
    if (proxy.find_first_not_of(" \t\r\n") == std::string::npos) return "";
    return proxy;
}

void Transport::ApplyProxySettings(const std::string& directory) {
    if (proxyApplied_) return;
    proxyApplied_ = true;
    const std::string path = PathIn(directory, kProxySettingsFile);
    if (!files_.Exists(path)) return;
    if (auto text = files_.ReadAll(path)) proxy_ = ProxyFromSettings(*text);
}

std::string Transport::GetURL(const std::string& address, const std::string& directory) {
    lastStopped_ = false;
    lastOutcome_ = HttpOutcome::Complete;
    lastError_.clear();
    lastCertificate_ = CertificateProblem::None;
    if (address.empty()) return "";
    ApplyProxySettings(directory);

    HttpGet request;
    request.url = address;
    request.proxy = proxy_;
    request.timeoutSeconds = TimeoutSeconds;
    // The time-out runs on the monotonic clock: a fetch across midnight or a clock change neither
    // ends early nor waits forever.
    const double started = clock_.MonotonicSeconds();
    bool stopped = false;
    bool timedOut = false;
    HttpResult result = client_.Get(request, [&] {
        if (ProcessEvents) ProcessEvents();
        if (StopRequested && StopRequested()) {
            stopped = true;
            return false;
        }
        if (clock_.MonotonicSeconds() - started > TimeoutSeconds) {
            timedOut = true;
            return false;
        }
        return true;
    });
    lastOutcome_ = result.outcome;
    // A client may name the address in its error; the password in it must not reach a message or log.
    lastError_ = MaskPasswords(result.error);
    if (result.outcome == HttpOutcome::Failed) lastCertificate_ = result.certificate;
    if (result.outcome == HttpOutcome::Complete) return std::move(result.body);
    if (stopped) {
        lastStopped_ = true;
        lastOutcome_ = HttpOutcome::Stopped;
    } else if (timedOut) {
        lastOutcome_ = HttpOutcome::TimedOut;
    }
    // A failed transfer gives up at once rather than waiting out the time-out: the answer is the
    // same "TimeOut", only sooner.
    return kTimeOutReply;
}

}  // namespace kestro
