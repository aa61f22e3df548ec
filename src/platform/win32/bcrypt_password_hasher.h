#pragma once
// Password hashes through Windows' CNG: BCryptDeriveKeyPBKDF2 over HMAC-SHA256 and BCryptGenRandom
// (bcrypt.dll, Windows 7 and later). Writes the same text as the native build's hasher.
#include "common/pbkdf2_password_hasher.h"

namespace kestro {

class BCryptPasswordHasher : public Pbkdf2PasswordHasher {
public:
    using Pbkdf2PasswordHasher::Pbkdf2PasswordHasher;

    std::optional<std::string> DeriveKey(const std::string& password, const std::string& salt,
                                         std::uint32_t iterations, std::size_t length) override;

protected:
    std::optional<std::string> RandomBytes(std::size_t count) override;
};

}  // namespace kestro
