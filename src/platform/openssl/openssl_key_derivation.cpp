/*
 * Derives PBKDF2-HMAC-SHA256 keys and draws random bytes through OpenSSL's libcrypto, turning each
 * failure into an empty optional.
 */
#include "platform/openssl/openssl_key_derivation.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace kestro {

std::optional<std::string> OpenSslKeyDerivation::DeriveKey(const std::string& password, const std::string& salt,
                                                            std::uint32_t iterations, std::size_t length) {
    // libcrypto takes int lengths and counts, so anything above INT_MAX is refused before the
    // casts below; zero iterations is refused as well.
    if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX || iterations == 0 ||
        iterations > INT_MAX) {
        return std::nullopt;
    }
    // PKCS5_PBKDF2_HMAC writes the length key bytes into this buffer in place and returns 1 on
    // success.
    std::string key(length, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                     static_cast<int>(iterations), EVP_sha256(), static_cast<int>(length),
                                     reinterpret_cast<unsigned char*>(key.data()));
    if (ok != 1) return std::nullopt;
    return key;
}

std::optional<std::string> OpenSslKeyDerivation::RandomBytes(std::size_t count) {
    if (count > INT_MAX) return std::nullopt;
    // RAND_bytes fills the buffer in place and returns 1 only when it could give cryptographic
    // random bytes.
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) return std::nullopt;
    return bytes;
}

}  // namespace kestro
