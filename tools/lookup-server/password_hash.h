#pragma once
// Account passwords as the database keeps them: salted Argon2id hashes (libsodium's text form, which
// holds the parameters, the salt and the hash), and a fast keyed digest that lets the server
// recognise a password it has already verified without running the slow hash on every request.
#include <array>
#include <cstdint>
#include <string>

namespace kestro::lookup {

// The text to store for a password. Throws std::runtime_error when the hash can't be made (out of
// memory).
std::string HashPassword(const std::string& password);

// Whether password is the one hashed into stored. A stored text that is no hash matches nothing.
bool VerifyPassword(const std::string& stored, const std::string& password);

// Runs the same slow check as VerifyPassword against a hash no password matches, so that a request for
// an account that does not exist takes as long as one with a wrong password.
void VerifyNothing(const std::string& password);

// A number from 0 to below n, from the system's random source.
std::uint32_t RandomBelow(std::uint32_t n);

// A new password of 12 letters and digits (no 0/O, 1/l/I), from the system's random source.
std::string RandomPassword();

// A digest of the password under a key made at random for this process; equal digests mean equal
// passwords (for one account, compared in constant time with SameDigest).
using PasswordDigest = std::array<unsigned char, 32>;
PasswordDigest DigestPassword(const std::string& password);
bool SameDigest(const PasswordDigest& a, const PasswordDigest& b);

}  // namespace kestro::lookup
