#pragma once
// What the system gives password hashing: PBKDF2 with HMAC-SHA256, and cryptographic random bytes.
// The hash text, its checks and the comparison are the program's own (common/pbkdf2_password_hasher.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kestro {

class KeyDerivation {
public:
    virtual ~KeyDerivation() = default;
    // PBKDF2-HMAC-SHA256 of the password and salt: length bytes; nothing when the system fails.
    virtual std::optional<std::string> DeriveKey(const std::string& password, const std::string& salt,
                                                 std::uint32_t iterations, std::size_t length) = 0;
    // count bytes from the system's cryptographic random source; nothing when it fails.
    virtual std::optional<std::string> RandomBytes(std::size_t count) = 0;
};

}  // namespace kestro
