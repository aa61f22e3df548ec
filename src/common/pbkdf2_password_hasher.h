#pragma once
// The password hashes of this program: PBKDF2 with HMAC-SHA256, written as one text
//     pbkdf2-sha256$ITERATIONS$SALT$KEY
// with the salt and the derived key in padded base64. Both builds write and read this same text, so a
// hash written by kestro-tool on Linux or by the Windows program verifies on either. The derivation and
// the random salt come from the system (OpenSSL natively, CNG on Windows); the text, its checks and
// the comparison live here once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_derivation.h"
#include "platform/password_hasher.h"

namespace kestro {

inline constexpr const char* kPbkdf2Method = "pbkdf2-sha256";
// The work factor of new hashes: about a tenth of a second for one check on a desktop computer,
// which a person waits for without noticing and which makes guessing from a copied hash slow.
inline constexpr std::uint32_t kPasswordHashIterations = 600000;
inline constexpr std::size_t kPasswordSaltBytes = 16;
inline constexpr std::size_t kPasswordKeyBytes = 32;  // one SHA-256 output
// A text that asks for more work than this is refused rather than checked: one check stays bounded
// whatever a setting holds.
inline constexpr std::uint32_t kMaxPasswordHashIterations = 10000000;

struct Pbkdf2HashText {
    std::uint32_t iterations = 0;
    std::string salt;  // bytes
    std::string key;   // bytes
};

std::string FormatPbkdf2Hash(const Pbkdf2HashText& hash);
// Nothing for a text of another form: another method, a count that is not a number from 1 to
// kMaxPasswordHashIterations (no sign, no leading zero), an empty salt, a key of fewer than 16 or
// more than 64 bytes, base64 that does not decode, or anything before or after.
std::optional<Pbkdf2HashText> ParsePbkdf2Hash(std::string_view text);

// Whether two byte strings are equal, in a time that depends on their lengths only.
bool SameBytesConstantTime(std::string_view a, std::string_view b);

// Overwrites the text's characters before clearing it, so that a password does not stay in the
// memory the string gave back.
void ForgetText(std::string& text);

// Hash and Verify over the system's PBKDF2-HMAC-SHA256 and random bytes.
class Pbkdf2PasswordHasher : public PasswordHasher {
public:
    explicit Pbkdf2PasswordHasher(KeyDerivation& system, std::uint32_t iterations = kPasswordHashIterations)
        : system_(system), iterations_(iterations) {}

    std::string Hash(const std::string& password) final;
    bool Verify(const std::string& password, const std::string& hashText) final;

private:
    KeyDerivation& system_;
    std::uint32_t iterations_;
};

}  // namespace kestro
