#include "password_hash.h"

#include <sodium.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace kestro::lookup {

namespace {

// Argon2id with 19 MiB and two passes: some 30 ms a check on one core. Each worker thread checks at
// most one password at a time, so the memory stays bounded by the number of workers.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024u * 1024u;

// At most this many hashes are made or checked at once, whatever the number of worker threads: the
// memory they take stays bounded (4 x 19 MiB), and the machine's cores are not all taken by them.
constexpr int kHashesAtOnce = 4;

class HashSlot {
public:
    HashSlot() {
        std::unique_lock<std::mutex> lock(mutex());
        freed().wait(lock, [] { return used() < kHashesAtOnce; });
        ++used();
    }
    ~HashSlot() {
        {
            std::lock_guard<std::mutex> lock(mutex());
            --used();
        }
        freed().notify_one();
    }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& freed() {
        static std::condition_variable c;
        return c;
    }
    static int& used() {
        static int n = 0;
        return n;
    }
};

void InitSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    });
}

const unsigned char* DigestKey() {
    static unsigned char key[crypto_generichash_KEYBYTES];
    static std::once_flag once;
    std::call_once(once, [] {
        InitSodium();
        randombytes_buf(key, sizeof key);
    });
    return key;
}

}  // namespace

std::string HashPassword(const std::string& password) {
    InitSodium();
    char out[crypto_pwhash_STRBYTES];
    HashSlot slot;
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("the password hash could not be made (out of memory)");
    return out;
}

bool VerifyPassword(const std::string& stored, const std::string& password) {
    InitSodium();
    if (stored.compare(0, 10, "$argon2id$") != 0) return false;
    HashSlot slot;
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

void VerifyNothing(const std::string& password) {
    static const std::string nothing = HashPassword(RandomPassword() + RandomPassword());
    VerifyPassword(nothing, password);
}

std::uint32_t RandomBelow(std::uint32_t n) {
    InitSodium();
    return randombytes_uniform(n);
}

std::string RandomPassword() {
    InitSodium();
    static const char kLetters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    for (int i = 0; i < 12; ++i) password += kLetters[randombytes_uniform(sizeof kLetters - 1)];
    return password;
}

PasswordDigest DigestPassword(const std::string& password) {
    PasswordDigest digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(password.data()),
                       password.size(), DigestKey(), crypto_generichash_KEYBYTES);
    return digest;
}

bool SameDigest(const PasswordDigest& a, const PasswordDigest& b) {
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace kestro::lookup
