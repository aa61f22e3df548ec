#pragma once
// PBKDF2 and random bytes through OpenSSL's libcrypto: PKCS5_PBKDF2_HMAC with SHA-256 and RAND_bytes.
// The native build's (kestro-tool on Linux, the native tests).
#include "platform/key_derivation.h"

namespace kestro {

class OpenSslKeyDerivation : public KeyDerivation {
public:
    std::optional<std::string> DeriveKey(const std::string& password, const std::string& salt,
                                         std::uint32_t iterations, std::size_t length) override;
    std::optional<std::string> RandomBytes(std::size_t count) override;
};

}  // namespace kestro
