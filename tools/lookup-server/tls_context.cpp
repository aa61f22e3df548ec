#include "tls_context.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kestro::lookup {

namespace {

// A key protected by a passphrase is refused instead of asking for the passphrase on the terminal.
int NoPassphrase(char*, int, int, void*) { return 0; }

std::string OpenProblem(const char* what, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (in) return "";
    return std::string("cannot read the ") + what + " " + file + ": " + std::strerror(errno);
}

}  // namespace

std::string TlsFilesProblem(const std::string& certFile, const std::string& keyFile) {
    std::string problem = OpenProblem("certificate", certFile);
    if (problem.empty()) problem = OpenProblem("private key", keyFile);
    if (!problem.empty()) return problem;

    // The same loading as the server's, in a context of its own, to tell which step fails.
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    if (!ctx) return "cannot set up TLS (OpenSSL could not make a context)";
    SSL_CTX_set_default_passwd_cb(ctx.get(), NoPassphrase);
    ERR_clear_error();
    if (SSL_CTX_use_certificate_chain_file(ctx.get(), certFile.c_str()) != 1) {
        ERR_clear_error();
        return certFile + " holds no certificate in PEM form";
    }
    if (SSL_CTX_use_PrivateKey_file(ctx.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        const unsigned long error = ERR_peek_last_error();
        ERR_clear_error();
        if (ERR_GET_LIB(error) == ERR_LIB_X509 && ERR_GET_REASON(error) == X509_R_KEY_VALUES_MISMATCH)
            return "the private key in " + keyFile + " does not belong to the certificate in " + certFile;
        return keyFile + " holds no private key in PEM form (or one protected by a passphrase, which the server "
                         "can't ask for)";
    }
    if (SSL_CTX_check_private_key(ctx.get()) != 1) {
        ERR_clear_error();
        return "the private key in " + keyFile + " does not belong to the certificate in " + certFile;
    }
    return "";
}

TlsContext::TlsContext(const std::string& certFile, const std::string& keyFile) {
    const std::string problem = TlsFilesProblem(certFile, keyFile);
    if (!problem.empty()) throw TlsSetupError(problem);
    owner_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    if (!owner_->is_valid()) throw TlsSetupError("cannot set up TLS with " + certFile + " and " + keyFile);
    SSL_CTX* ctx = owner_->ssl_context();
    // The library's defaults otherwise (no compression); nothing older than TLS 1.2.
    if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1)
        throw TlsSetupError("cannot set up TLS: OpenSSL refuses TLS 1.2 as the oldest version");
    // Modern suites only: with TLS 1.2, an ephemeral elliptic-curve key exchange (forward secrecy) and
    // authenticated encryption (AES-GCM or ChaCha20-Poly1305), no CBC suites with their SHA-1 or
    // SHA-2 MACs and no RSA key exchange; TLS 1.3's own suites are all of that kind.
    if (SSL_CTX_set_cipher_list(ctx, "ECDHE+AESGCM:ECDHE+CHACHA20:!PSK:!aNULL") != 1 ||
        SSL_CTX_set_ciphersuites(ctx, "TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256:TLS_AES_128_GCM_SHA256") != 1)
        throw TlsSetupError("cannot set up TLS: OpenSSL refuses the cipher suites");
    SSL_CTX_set_default_passwd_cb(ctx, NoPassphrase);
}

TlsContext::~TlsContext() = default;

SSL_CTX* TlsContext::Context() const { return owner_->ssl_context(); }

}  // namespace kestro::lookup
