/*
 * Builds and reads the four-part hash text and checks passwords against it. Hash draws a salt and
 * derives a key through the system, then FormatPbkdf2Hash writes the text. Verify parses the text
 * with ParsePbkdf2Hash and derives a key from the candidate password with the stored salt, count
 * and key length. It then compares the two keys with SameBytesConstantTime and wipes the derived
 * one.
 */
#include "common/pbkdf2_password_hasher.h"

#include <vector>

#include "common/base64.h"

namespace kestro {

namespace {

std::vector<std::string_view> SplitAtDollars(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('$', start);
        // Empty pieces are kept, so a doubled or trailing "$" adds a part and the text then fails
        // the count of four.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<std::uint32_t> ParseIterations(std::string_view digits) {
    // Eight digits at most keep n below 100,000,000, well inside 32 bits, before the limit is
    // checked; a leading zero is refused, so "0" and "0600000" fail.
    if (digits.empty() || digits.size() > 8 || digits[0] == '0') return std::nullopt;
    std::uint32_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (n > kMaxPasswordHashIterations) return std::nullopt;
    return n;
}

}  // namespace

std::string FormatPbkdf2Hash(const Pbkdf2HashText& hash) {
    return std::string(kPbkdf2Method) + "$" + std::to_string(hash.iterations) + "$" + EncodeBase64(hash.salt) + "$" +
           EncodeBase64(hash.key);
}

std::optional<Pbkdf2HashText> ParsePbkdf2Hash(std::string_view text) {
    const auto parts = SplitAtDollars(text);
    if (parts.size() != 4 || parts[0] != kPbkdf2Method) return std::nullopt;
    Pbkdf2HashText hash;
    const auto iterations = ParseIterations(parts[1]);
    auto salt = DecodeBase64(parts[2]);
    auto key = DecodeBase64(parts[3]);
    if (!iterations || !salt || !key || salt->empty() || key->size() < 16 || key->size() > 64) return std::nullopt;
    hash.iterations = *iterations;
    hash.salt = std::move(*salt);
    hash.key = std::move(*key);
    return hash;
}

bool SameBytesConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Each byte's difference is ORed in with no early exit, so the loop always runs to the end
        // whatever the position of the first mismatch.
        difference |= static_cast<unsigned char>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
    }
    return difference == 0;
}

void ForgetText(std::string& text) {
    // Through a volatile pointer, so that the stores are not dropped as dead.
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) p[i] = '\0';
    text.clear();
}

std::string Pbkdf2PasswordHasher::Hash(const std::string& password) {
    Pbkdf2HashText hash;
    hash.iterations = iterations_;
    auto salt = system_.RandomBytes(kPasswordSaltBytes);
    // An empty string is the failure result, whether the random bytes or the derivation failed or
    // came back at the wrong length.
    if (!salt || salt->size() != kPasswordSaltBytes) return "";
    hash.salt = std::move(*salt);
    auto key = system_.DeriveKey(password, hash.salt, hash.iterations, kPasswordKeyBytes);
    if (!key || key->size() != kPasswordKeyBytes) return "";
    hash.key = std::move(*key);
    return FormatPbkdf2Hash(hash);
}

bool Pbkdf2PasswordHasher::Verify(const std::string& password, const std::string& hashText) {
    const auto stored = ParsePbkdf2Hash(hashText);
    if (!stored) return false;
    // The key is derived at the stored key's length, so a stored key of 16 to 64 bytes is compared
    // at its own size.
    auto key = system_.DeriveKey(password, stored->salt, stored->iterations, stored->key.size());
    if (!key) return false;
    const bool same = SameBytesConstantTime(*key, stored->key);
    ForgetText(*key);
    return same;
}

}  // namespace kestro
