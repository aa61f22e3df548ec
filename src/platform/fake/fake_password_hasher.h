#pragma once
// A password hasher for tests that writes and reads the program's hash text, with salts from a counter
// and a cheap mixing in place of PBKDF2 (so nothing it writes is a real hash, and it verifies only its
// own). Each Hash still gives a new text, and Verify tells the right password from a wrong one.
#include <cstdint>

#include "common/pbkdf2_password_hasher.h"

namespace kestro {

class FakeKeyDerivation : public KeyDerivation {
public:
    // From now on random bytes can't be had: Hash gives "" as when the system fails.
    void FailRandomBytes(bool fail) { failRandom_ = fail; }

    std::optional<std::string> DeriveKey(const std::string& password, const std::string& salt,
                                         std::uint32_t iterations, std::size_t length) override;
    std::optional<std::string> RandomBytes(std::size_t count) override;

private:
    bool failRandom_ = false;
    std::uint64_t nextSalt_ = 1;
};

// The program's hasher over the fake derivation (a base first, so that it is made before the hasher
// that holds it).
class FakePasswordHasher : private FakeKeyDerivation, public Pbkdf2PasswordHasher {
public:
    FakePasswordHasher() : Pbkdf2PasswordHasher(static_cast<FakeKeyDerivation&>(*this), 1000) {}
    using FakeKeyDerivation::FailRandomBytes;
};

}  // namespace kestro
