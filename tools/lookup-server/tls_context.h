#pragma once
// The server's TLS settings: its certificate chain and private key, in the context that the HTTP
// library's TLS server makes with its defaults, TLS 1.2 at least, and modern cipher suites only. A
// file that can't be used is named with the reason before the server starts.
#include <openssl/ssl.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace httplib {
class SSLServer;
}

namespace kestro::lookup {

class TlsSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TlsContext {
public:
    // certFile: PEM, the server's certificate first, then any intermediate ones; keyFile: its PEM
    // private key, not protected by a passphrase. Throws TlsSetupError saying what is wrong.
    TlsContext(const std::string& certFile, const std::string& keyFile);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    SSL_CTX* Context() const;

private:
    std::unique_ptr<httplib::SSLServer> owner_;
};

// What is wrong with the certificate and key files as a sentence ("the key in a.key does not belong
// to the certificate in a.pem"); "" when they serve.
std::string TlsFilesProblem(const std::string& certFile, const std::string& keyFile);

}  // namespace kestro::lookup
