#pragma once
// PBKDF2 and random bytes through Windows' CNG: BCryptDeriveKeyPBKDF2 over HMAC-SHA256 and
// BCryptGenRandom (bcrypt.dll, Windows 7 and later). The hashes it makes read the same as the native
// build's.
#include "platform/key_derivation.h"

namespace kestro {

class BCryptKeyDerivation : public KeyDerivation {
public:
    std::optional<std::string> DeriveKey(const std::string& password, const std::string& salt,
                                         std::uint32_t iterations, std::size_t length) override;
    std::optional<std::string> RandomBytes(std::size_t count) override;
};

}  // namespace kestro
