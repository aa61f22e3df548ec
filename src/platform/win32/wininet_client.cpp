#include "platform/win32/wininet_client.h"

#include <windows.h>
#include <wininet.h>

#include <chrono>

#include "platform/http_worker.h"
#include "platform/win32/wide.h"

namespace kestro::win32 {

namespace {

// Closes a WinINet handle when it goes out of scope.
struct InternetHandle {
    HINTERNET handle = nullptr;
    explicit InternetHandle(HINTERNET h) : handle(h) {}
    ~InternetHandle() {
        if (handle) InternetCloseHandle(handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

// The usual failures of sending a request in words a terminal line can show; the code for the rest.
std::string SendRequestErrorText(DWORD error) {
    switch (error) {
    case ERROR_INTERNET_CANNOT_CONNECT: return "could not connect";
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return "the server's name was not found";
    case ERROR_INTERNET_TIMEOUT: return "the server did not answer in time";
    case ERROR_INTERNET_CONNECTION_RESET: return "the connection was reset";
    case ERROR_INTERNET_CONNECTION_ABORTED: return "the connection was aborted";
    default: return "HttpSendRequest failed, error " + std::to_string(error);
    }
}

// The certificate problem behind a WinINet error; None for errors of another kind. What Wine 8's
// WinINet gives, seen against a private authority's certificates:
//   authority not in the Root store, certificate issued by it  ERROR_INTERNET_SEC_CERT_REV_FAILED
//     (Wine finds the chain untrusted and its revocation unknown, and reports the latter)
//   self-signed certificate                                    ERROR_INTERNET_INVALID_CA
//   trusted, but for another name (an IP address in the
//     certificate's IP entries counts as another name too)     ERROR_INTERNET_SEC_CERT_CN_INVALID
//   trusted, but past its end date                             ERROR_INTERNET_SEC_CERT_DATE_INVALID
// Windows gives INVALID_CA for an unknown authority, and REV_FAILED (or NO_REV) when a revocation
// list can't be reached: either way this computer can't vouch for the certificate, so all read as
// untrusted. The rest (revoked, malformed, ERROR_INTERNET_SEC_CERT_ERRORS) get the general reason.
CertificateProblem CertificateProblemOf(DWORD error) {
    switch (error) {
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
        return CertificateProblem::Untrusted;
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
        return CertificateProblem::WrongName;
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
        return CertificateProblem::Expired;
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT:
        return CertificateProblem::Other;
    default:
        return CertificateProblem::None;
    }
}

std::string LastErrorText(const char* what) {
    return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

HttpResult Fetch(const HttpGet& request, const std::atomic<bool>& abandoned) {
    HttpResult result;
    std::string proxyHost;
    int proxyPort = 0;
    const bool useProxy = ParseProxy(request.proxy, proxyHost, proxyPort);
    const std::wstring proxy = ToWide(proxyHost + ":" + std::to_string(proxyPort));
    // With a named proxy even loopback addresses go through it ("<-loopback>" lifts WinINet's
    // implicit loopback bypass): the proxy the user named is the one way out. Without one, the
    // system's own settings apply.
    InternetHandle session(
        InternetOpenW(L"KestroLookup", useProxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_PRECONFIG,
                      useProxy ? proxy.c_str() : nullptr, useProxy ? L"<-loopback>" : nullptr, 0));
    if (!session.handle) {
        result.error = LastErrorText("InternetOpen");
        return result;
    }
    const double seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : 30.0;
    DWORD milliseconds = static_cast<DWORD>(seconds * 1000.0);
    if (milliseconds == 0) milliseconds = 1;
    // The time-outs go on every handle of the request: Wine's WinINet takes the receive and send
    // time-outs only from the connection's and the request's own handles (it ignores them on the
    // session's), and without them a server that never answers holds the transfer for ever. (It has
    // no time-out for connecting at all: an attempt nobody answers lasts until the system gives up.
    // The fetch ends at the time-out all the same, leaving the attempt to its worker.)
    const auto setTimeouts = [&](HINTERNET handle) {
        for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                             INTERNET_OPTION_RECEIVE_TIMEOUT}) {
            InternetSetOptionW(handle, option, &milliseconds, sizeof milliseconds);
        }
    };
    setTimeouts(session.handle);
    // Wine's WinINet reports a receive time-out as an aborted connection: a failure once the time-out
    // has passed counts as the time-out.
    const auto started = std::chrono::steady_clock::now();
    const auto outcomeOf = [&](DWORD error) {
        const bool late = std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(seconds * 0.95);
        return error == ERROR_INTERNET_TIMEOUT || late ? HttpOutcome::TimedOut : HttpOutcome::Failed;
    };

    const std::wstring address = ToWide(request.url);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (!InternetCrackUrlW(address.c_str(), 0, 0, &parts) || parts.dwHostNameLength == 0 ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        result.error = "not an http address";
        return result;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                        std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty() || path[0] != L'/') path.insert(0, L"/");
    InternetHandle connection(
        InternetConnectW(session.handle, host.c_str(), parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection.handle) {
        result.error = LastErrorText("InternetConnect");
        return result;
    }
    setTimeouts(connection.handle);

    // An https:// address is verified in full (authority, name, dates): none of the
    // INTERNET_FLAG_IGNORE_CERT_* flags. Through a named proxy it goes as a CONNECT tunnel.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                        INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH |
                        (parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
    InternetHandle url(HttpOpenRequestW(connection.handle, L"GET", path.c_str(), nullptr, nullptr, nullptr, flags, 0));
    if (!url.handle) {
        result.error = LastErrorText("HttpOpenRequest");
        return result;
    }
    setTimeouts(url.handle);
    if (!HttpSendRequestW(url.handle, nullptr, 0, nullptr, 0)) {
        const DWORD error = GetLastError();
        // A refused certificate ends the request: no SECURITY_FLAG_IGNORE_* option is ever set.
        result.certificate = CertificateProblemOf(error);
        if (result.certificate != CertificateProblem::None) {
            result.error = CertificateProblemText(result.certificate) + " (error " + std::to_string(error) + ")";
            return result;
        }
        result.outcome = outcomeOf(error);
        result.error = SendRequestErrorText(error);
        return result;
    }
    // WinINet has taken the headers whole by now; a reply whose headers pass the limit is refused
    // all the same, as the native client refuses it.
    DWORD headerBytes = 0;
    if (!HttpQueryInfoW(url.handle, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &headerBytes, nullptr) &&
        GetLastError() == ERROR_INSUFFICIENT_BUFFER && headerBytes / sizeof(wchar_t) > request.maxHeaderBytes) {
        result.error = HeadersTooLargeError(request.maxHeaderBytes);
        return result;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(url.handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr) ||
        status == 0) {
        // A reply without a status code is no reply. (Wine's WinINet makes up "200 OK" for a first
        // line that is no status line, so there such a reply gets through as a body.)
        result.error = "the reply has no HTTP status line";
        return result;
    }
    result.status = static_cast<int>(status);
    // WinINet ends a body that stops short of its announced length as if it were complete.
    DWORD announced = 0;
    size = sizeof announced;
    const bool hasLength = HttpQueryInfoW(url.handle, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER,
                                          &announced, &size, nullptr) != FALSE;
    std::string body;
    char buffer[16384];
    for (;;) {
        if (abandoned) {
            result.outcome = HttpOutcome::Stopped;
            return result;
        }
        DWORD read = 0;
        if (!InternetReadFile(url.handle, buffer, sizeof buffer, &read)) {
            const DWORD error = GetLastError();
            result.outcome = outcomeOf(error);
            result.error = "InternetReadFile failed, error " + std::to_string(error);
            return result;
        }
        if (read == 0) break;
        // Counted as the bytes arrive, whatever the framing, so that a reply without end stops here.
        if (body.size() + read > request.maxBytes) {
            result.outcome = HttpOutcome::Failed;
            result.error = ReplyTooLargeError(request.maxBytes);
            return result;
        }
        body.append(buffer, read);
    }
    if (hasLength && body.size() < announced) {
        result.error = "the reply ended after " + std::to_string(body.size()) + " of " +
                       std::to_string(announced) + " bytes";
        return result;
    }
    result.outcome = HttpOutcome::Complete;
    result.body = std::move(body);
    return result;
}

}  // namespace

HttpResult WinInetClient::Get(const HttpGet& request, const std::function<bool()>& poll) {
    HttpGet copy = request;
    return RunHttpWorker([copy](const std::atomic<bool>& abandoned) { return Fetch(copy, abandoned); }, poll);
}

}  // namespace kestro::win32
