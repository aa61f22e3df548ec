#include "platform/httplib/httplib_client.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <chrono>

#include "platform/http_worker.h"
#include "platform/httplib/read_guard.h"

namespace kestro {

namespace {

// The library's error in words a log or a terminal line can show ("could not connect").
std::string ErrorText(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection: return "could not connect";
    case httplib::Error::ConnectionTimeout: return "could not connect in time";
    case httplib::Error::Read: return "the reply broke off";
    case httplib::Error::Write: return "the request could not be sent";
    case httplib::Error::ExceedRedirectCount: return "too many redirections";
    case httplib::Error::SSLConnection: return "the TLS handshake with the server failed";
    default: return "the transfer failed (" + httplib::to_string(error) + ")";
    }
}

// Why the server's certificate was refused, from OpenSSL's verification result (X509_V_OK when the
// chain was trusted and only the name did not match).
std::string CertificateProblem(long result, const std::string& host) {
    switch (result) {
    case X509_V_OK:
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return "the server's certificate is for another name, not " + host;
    case X509_V_ERR_CERT_HAS_EXPIRED: return "the server's certificate has expired";
    case X509_V_ERR_CERT_NOT_YET_VALID: return "the server's certificate is not valid yet";
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
        return "the server's certificate is untrusted (no trusted authority signed it)";
    default:
        return std::string("the server's certificate was refused: ") +
               X509_verify_cert_error_string(static_cast<int>(result));
    }
}

// The host of an origin ("https://host:port"), without brackets or port.
std::string OriginHost(const std::string& origin) {
    std::string host = origin.substr(origin.find("://") + 3);
    if (!host.empty() && host.front() == '[') return host.substr(1, host.find(']') - 1);
    return host.substr(0, host.find(':'));
}

// The host (a name, or an IP address) must be among the subject alternative names of the server's
// certificate, as Windows and browsers require: the library alone would also take a certificate that
// names it only as its common name. OpenSSL checks it as it verifies the chain, for every
// connection made with the context.
void RequireNameInAltNames(SSL_CTX* ctx, const std::string& host) {
    if (!ctx) return;
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1) return;
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
    X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
}

// Room for the TLS handshake (the server's certificates above all) before the reply's headers.
constexpr std::size_t kHandshakeBytes = 64 * 1024;

HttpResult Fetch(const HttpGet& request, const std::string& caFile, const std::atomic<bool>& abandoned) {
    HttpResult result;
    std::string origin, path;
    if (!SplitHttpUrl(request.url, origin, path)) {
        result.error = "not an http address: " + request.url;
        return result;
    }
    httplib::Client client(origin);
    if (!client.is_valid()) {
        result.error = "unsupported address: " + request.url;
        return result;
    }
    const auto timeout =
        std::chrono::duration<double>(request.timeoutSeconds > 0 ? request.timeoutSeconds : 30.0);
    const auto timeoutMicros = std::chrono::duration_cast<std::chrono::microseconds>(timeout);
    client.set_connection_timeout(timeoutMicros);
    client.set_read_timeout(timeoutMicros);
    client.set_write_timeout(timeoutMicros);
    client.set_keep_alive(false);
    client.set_follow_location(true);
    // The address is encoded already; it must reach the server byte for byte.
    client.set_url_encode(false);
    const bool secure = origin.compare(0, 8, "https://") == 0;
    if (secure) {
        client.enable_server_certificate_verification(true);
        if (!caFile.empty()) client.set_ca_cert_path(caFile.c_str());
        RequireNameInAltNames(client.ssl_context(), OriginHost(origin));
    }
    std::string proxyHost;
    int proxyPort = 0;
    if (ParseProxy(request.proxy, proxyHost, proxyPort)) client.set_proxy(proxyHost, proxyPort);

    // The body is counted as it arrives, whatever its framing (a length, chunks, or up to the close
    // of the connection), and the transfer is given up as soon as it passes the limit, so that no
    // more of it is kept. The library has no bound of its own on the header lines: the guard
    // watches those.
    ReadGuard guard(request.maxHeaderBytes + (secure ? kHandshakeBytes : 0), request.maxBytes);
    client.set_socket_options([&guard](socket_t socket) { guard.Watch(socket); });
    std::string body;
    bool tooLarge = false;
    const auto started = std::chrono::steady_clock::now();
    auto response = client.Get(
        path,
        [&](const httplib::Response&) {
            guard.HeadersDone();
            body.clear();  // a redirect's own body is not the reply
            return !abandoned.load();
        },
        [&](const char* data, std::size_t length) {
            if (length > request.maxBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return !abandoned.load();
        });
    const std::string guardError = guard.Error();
    if (tooLarge || !guardError.empty()) {
        result.outcome = HttpOutcome::Failed;
        result.error = tooLarge ? ReplyTooLargeError(request.maxBytes) : guardError;
        return result;
    }
    if (response) {
        result.outcome = HttpOutcome::Complete;
        result.status = response->status;
        result.body = std::move(body);
        return result;
    }
    const auto error = response.error();
    result.error = ErrorText(error);
    if (error == httplib::Error::SSLServerVerification ||
        (error == httplib::Error::SSLConnection && client.get_openssl_verify_result() != X509_V_OK))
        result.error = CertificateProblem(client.get_openssl_verify_result(), OriginHost(origin));
    else if (error == httplib::Error::SSLLoadingCerts)
        result.error = caFile.empty() ? "cannot read the system's certificate authorities"
                                      : "cannot read certificate authorities from " + caFile;
    if (error == httplib::Error::Canceled || abandoned) {
        result.outcome = HttpOutcome::Stopped;
    } else if (std::chrono::steady_clock::now() - started >= timeout * 0.95) {
        // httplib reports a read that ran out of time as a plain read error.
        result.outcome = HttpOutcome::TimedOut;
    } else {
        result.outcome = HttpOutcome::Failed;
    }
    return result;
}

}  // namespace

HttpResult HttplibClient::Get(const HttpGet& request, const std::function<bool()>& poll) {
    HttpGet copy = request;
    return RunHttpWorker([copy, caFile = caFile_](const std::atomic<bool>& abandoned) { return Fetch(copy, caFile, abandoned); },
                         poll);
}

}  // namespace kestro
