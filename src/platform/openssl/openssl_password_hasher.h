#pragma once
// Password hashes through OpenSSL's libcrypto: PKCS5_PBKDF2_HMAC with SHA-256 and RAND_bytes. The
// native build's hasher (kestro-tool on Linux, the native tests).
#include "common/pbkdf2_password_hasher.h"

namespace kestro {

class OpenSslPasswordHasher : public Pbkdf2PasswordHasher {
public:
    using Pbkdf2PasswordHasher::Pbkdf2PasswordHasher;

    std::optional<std::string> DeriveKey(const std::string& password, const std::string& salt,
                                         std::uint32_t iterations, std::size_t length) override;

protected:
    std::optional<std::string> RandomBytes(std::size_t count) override;
};

}  // namespace kestro
