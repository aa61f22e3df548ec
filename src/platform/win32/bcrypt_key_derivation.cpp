#include "platform/win32/bcrypt_key_derivation.h"

#include <windows.h>
#include <bcrypt.h>

namespace kestro {

namespace {

constexpr bool Succeeded(NTSTATUS status) { return status >= 0; }

// The algorithm provider of HMAC-SHA256, closed when it goes.
class HmacSha256 {
public:
    HmacSha256() {
        if (!Succeeded(BCryptOpenAlgorithmProvider(&handle_, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                   BCRYPT_ALG_HANDLE_HMAC_FLAG))) {
            handle_ = nullptr;
        }
    }
    ~HmacSha256() {
        if (handle_) BCryptCloseAlgorithmProvider(handle_, 0);
    }
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;
    BCRYPT_ALG_HANDLE Get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// CNG takes its inputs through non-const pointers; it does not write to them.
PUCHAR Bytes(const std::string& text) { return reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())); }

}  // namespace

std::optional<std::string> BCryptKeyDerivation::DeriveKey(const std::string& password, const std::string& salt,
                                                           std::uint32_t iterations, std::size_t length) {
    if (password.size() > MAXDWORD || salt.size() > MAXDWORD || length > MAXDWORD || iterations == 0) {
        return std::nullopt;
    }
    HmacSha256 hmac;
    if (!hmac.Get()) return std::nullopt;
    std::string key(length, '\0');
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(
        hmac.Get(), Bytes(password), static_cast<ULONG>(password.size()), Bytes(salt), static_cast<ULONG>(salt.size()),
        iterations, reinterpret_cast<PUCHAR>(key.data()), static_cast<ULONG>(length), 0);
    if (!Succeeded(status)) return std::nullopt;
    return key;
}

std::optional<std::string> BCryptKeyDerivation::RandomBytes(std::size_t count) {
    if (count > MAXDWORD) return std::nullopt;
    std::string bytes(count, '\0');
    if (!Succeeded(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(count),
                                   BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace kestro
