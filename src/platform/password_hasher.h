#pragma once
// Password hashing: a password becomes one self-describing text (the method, its work factor, a fresh
// random salt and the derived key) that can be kept where others may read it, and a password is
// checked against such a text. The password itself is never kept.
#include <string>

namespace kestro {

class PasswordHasher {
public:
    virtual ~PasswordHasher() = default;
    // The text of the password with a new random salt, different on every call; empty when the system
    // could not give random bytes or derive the key.
    virtual std::string Hash(const std::string& password) = 0;
    // True when the password is the one the text was made from. False for a text that is not a hash
    // this program writes. Takes the same time however much of the key matches.
    virtual bool Verify(const std::string& password, const std::string& hashText) = 0;
};

}  // namespace kestro
