#pragma once
// One HTTP GET of a full address, as the lookup server's requests need it: an optional named proxy,
// a time-out, and a poll that the caller uses to keep its user interface alive and to give up.
#include <cstddef>
#include <functional>
#include <string>

namespace kestro {

// The largest reply a client takes: far above the biggest the lookup server sends (2,500 rows with
// their extra fields stay under 2 MB), far below what would freeze the program or exhaust its memory.
// A longer reply fails as a broken transfer does.
inline constexpr std::size_t kMaxReplyBytes = 8u * 1024 * 1024;

// The most a reply's status line and headers may take: the lookup server's come to a few hundred
// bytes. Longer headers fail the transfer as a body over its limit does.
inline constexpr std::size_t kMaxHeaderBytes = 64u * 1024;

struct HttpGet {
    std::string url;               // the full address, already encoded; sent as it is
    std::string proxy;             // "host:port" (or "host", port 80); empty: no proxy
    double timeoutSeconds = 30.0;  // for connecting and for each wait for data
    std::size_t maxBytes = kMaxReplyBytes;  // of the body, however it is framed
    std::size_t maxHeaderBytes = kMaxHeaderBytes;
};

// The error text of a reply over the limit.
inline std::string ReplyTooLargeError(std::size_t maxBytes) {
    return "the reply is larger than " + std::to_string(maxBytes) + " bytes";
}

// The error text of headers over the limit.
inline std::string HeadersTooLargeError(std::size_t maxBytes) {
    return "the reply's headers are larger than " + std::to_string(maxBytes) + " bytes";
}

enum class HttpOutcome {
    Complete,  // the whole body arrived (whatever the HTTP status)
    Failed,    // the transfer could not be made (refused connection, bad address, broken reply)
    TimedOut,  // the client's own time-out passed while waiting for the server
    Stopped,   // the poll asked to give up
};

// Why a secure (https://) connection was refused for the server's certificate.
enum class CertificateProblem {
    None,       // no certificate was refused
    Untrusted,  // issued by no authority this computer trusts (or its standing can't be checked)
    WrongName,  // made out for another name than the address's
    Expired,    // outside its dates (or the computer's clock is wrong)
    Other,      // refused for another reason: revoked, malformed, a weak signature...
};

// The reason of a refusal in words for the error log: "the server's certificate is not trusted".
inline std::string CertificateProblemText(CertificateProblem problem) {
    switch (problem) {
    case CertificateProblem::None: return "";
    case CertificateProblem::Untrusted: return "the server's certificate is not trusted";
    case CertificateProblem::WrongName: return "the server's certificate is for another name";
    case CertificateProblem::Expired: return "the server's certificate has expired";
    case CertificateProblem::Other: break;
    }
    return "the server's certificate was refused";
}

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    int status = 0;     // the HTTP status code when one was received
    std::string body;   // the body exactly as received (Complete only)
    std::string error;  // what went wrong, for logs
    // Failed only: set when the transfer ended because the server's certificate was refused (the
    // error then is CertificateProblemText of it). A client never goes on past a refused certificate.
    CertificateProblem certificate = CertificateProblem::None;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Blocks until the transfer ends. While it waits it calls poll at short intervals (every few
    // milliseconds) on the calling thread; when poll returns false the transfer is abandoned and the
    // result is Stopped at once.
    virtual HttpResult Get(const HttpGet& request, const std::function<bool()>& poll) = 0;
};

}  // namespace kestro
