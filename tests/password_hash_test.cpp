// Password hashes: base64, the hash text and its checks, and the OpenSSL hasher against published
// PBKDF2-HMAC-SHA256 vectors.
#include <gtest/gtest.h>

#include <string>

#include "common/base64.h"
#include "common/pbkdf2_password_hasher.h"
#include "fixtures/pbkdf2_vectors.h"
#include "platform/fake/fake_password_hasher.h"
#include "platform/openssl/openssl_key_derivation.h"

namespace kestro {
namespace {

// Standard alphabet with padding; the last case puts + and / in the output, where the URL-safe
// alphabet would differ.
TEST(Base64, RoundTripsTheStandardVectorsAndRefusesMalformedText) {
    // RFC 4648, section 10, and bytes beyond ASCII.
    struct Case { const char* bytes; const char* text; };
    const Case good[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                         {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"}};
    for (const auto& c : good) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(DecodeBase64(c.text), std::string(c.bytes)) << c.text;
    }
    struct Bad { const char* name; const char* text; };
    // The decoder is strict: padding only at the end and at most two characters of it, no blanks
    // or line ends, and the bits under the padding must be zero, so Zh== is refused while Zg==
    // decodes.
    const Bad bad[] = {
        {"length not a multiple of four", "Zg="},  {"three pads", "Z==="},
        {"padding before the end", "Zg==Zm9v"},    {"letter after a pad", "Zg=A"},
        {"bits left over under the padding", "Zh=="}, {"line end", "Zm9v\n"},
        {"URL-safe alphabet", "-_-_"},             {"blank", "Zm 9"},
    };
    for (const auto& c : bad) EXPECT_FALSE(DecodeBase64(c.text).has_value()) << c.name;
}

TEST(Pbkdf2HashText, ReadsWhatItWritesAndRefusesOtherForms) {
    // The published vector's text parses to 80000 iterations and the salt NaCl, and formatting the
    // result gives back the same text byte for byte.
    const auto parsed = ParsePbkdf2Hash(testing::kPbkdf2Vectors[1].hashText);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->iterations, 80000u);
    EXPECT_EQ(parsed->salt, "NaCl");
    EXPECT_EQ(testing::ToHex(parsed->key), testing::kPbkdf2Vectors[1].keyHex);
    EXPECT_EQ(FormatPbkdf2Hash(*parsed), testing::kPbkdf2Vectors[1].hashText);

    // A valid 32-byte key part, so each bad text differs from an accepted one in a single part.
    const std::string key = "$" + EncodeBase64(std::string(32, 'k'));
    struct Bad { const char* name; std::string text; };
    // The accepted form is lower-case pbkdf2-sha256, a decimal count from 1 to 10000000 with no
    // sign or leading zero, a non-empty base64 salt and a base64 key, in exactly four parts; keys
    // of 15 and 65 bytes are refused.
    const Bad bad[] = {
        {"empty", ""},
        {"another method", "pbkdf2-sha1$1000$c2FsdA==" + key},
        {"method in capitals", "PBKDF2-SHA256$1000$c2FsdA==" + key},
        {"no iterations", "pbkdf2-sha256$$c2FsdA==" + key},
        {"zero iterations", "pbkdf2-sha256$0$c2FsdA==" + key},
        {"leading zero", "pbkdf2-sha256$01000$c2FsdA==" + key},
        {"signed count", "pbkdf2-sha256$+1000$c2FsdA==" + key},
        {"more work than allowed", "pbkdf2-sha256$10000001$c2FsdA==" + key},
        {"count that overflows", "pbkdf2-sha256$99999999999$c2FsdA==" + key},
        {"empty salt", "pbkdf2-sha256$1000$" + key},
        {"salt not base64", "pbkdf2-sha256$1000$salt!" + key},
        {"key too short", "pbkdf2-sha256$1000$c2FsdA==$" + EncodeBase64(std::string(15, 'k'))},
        {"key too long", "pbkdf2-sha256$1000$c2FsdA==$" + EncodeBase64(std::string(65, 'k'))},
        {"a fifth part", "pbkdf2-sha256$1000$c2FsdA==" + key + "$x"},
        {"trailing blank", "pbkdf2-sha256$1000$c2FsdA==" + key + " "},
        {"the password in the clear", "s3cret"},
    };
    for (const auto& c : bad) EXPECT_FALSE(ParsePbkdf2Hash(c.text).has_value()) << c.name;
    EXPECT_TRUE(ParsePbkdf2Hash("pbkdf2-sha256$10000000$c2FsdA==" + key).has_value()) << "the largest count";
}

// Equal means the same length and every byte equal, NUL included: the last pair are built with
// explicit lengths so that the NUL is kept.
TEST(Pbkdf2HashText, ComparesWholeKeys) {
    EXPECT_TRUE(SameBytesConstantTime("abc", "abc"));
    EXPECT_TRUE(SameBytesConstantTime("", ""));
    EXPECT_FALSE(SameBytesConstantTime("abc", "abd"));
    EXPECT_FALSE(SameBytesConstantTime("abc", "xbc"));
    EXPECT_FALSE(SameBytesConstantTime("abc", "abcd"));
    EXPECT_FALSE(SameBytesConstantTime(std::string("a\0c", 3), std::string("a\0d", 3)));
}

TEST(OpenSslPasswordHasher, DerivesThePublishedVectorsAndVerifiesThemAsText) {
    OpenSslKeyDerivation system;
    testing::ExpectPublishedVectors(system);
}

// The full-work hash uses kPasswordHashIterations, a 16-byte salt and a 32-byte key, and does not
// contain the password. Dropping the final byte of the two-byte non-ASCII ending makes
// verification fail.
TEST(OpenSslPasswordHasher, HashesWithAFreshSaltAndTheFullWork) {
    OpenSslKeyDerivation system;
    Pbkdf2PasswordHasher hasher(system);
    const std::string hash = hasher.Hash("s3cret \xC2\xA3");
    const auto parsed = ParsePbkdf2Hash(hash);
    ASSERT_TRUE(parsed.has_value()) << hash;
    EXPECT_EQ(parsed->iterations, kPasswordHashIterations);
    EXPECT_GE(kPasswordHashIterations, 200000u);
    EXPECT_EQ(parsed->salt.size(), 16u);
    EXPECT_EQ(parsed->key.size(), 32u);
    EXPECT_EQ(hash.find("s3cret"), std::string::npos);
    EXPECT_TRUE(hasher.Verify("s3cret \xC2\xA3", hash));
    EXPECT_FALSE(hasher.Verify("s3cret \xC2", hash));
    EXPECT_TRUE(hasher.Verify(testing::kLinuxWrittenPassword, testing::kLinuxWrittenHash));

    // The rest with less work: it changes nothing but the time.
    Pbkdf2PasswordHasher quick(system, 1000);
    const std::string first = quick.Hash("s3cret");
    const std::string second = quick.Hash("s3cret");
    EXPECT_NE(first, second);
    EXPECT_TRUE(quick.Verify("s3cret", first));
    EXPECT_TRUE(quick.Verify("s3cret", second));
    EXPECT_FALSE(quick.Verify("", second));
    // An appended character changes the stored text, and verification then fails.
    EXPECT_FALSE(quick.Verify("s3cret", second + "x"));
}

// The fake's hashes parse in the real form; once its random bytes are made to fail, Hash returns
// an empty string instead of a hash.
TEST(FakePasswordHasher, BehavesAsTheRealOneForItsOwnHashes) {
    FakePasswordHasher hasher;
    const std::string hash = hasher.Hash("s3cret");
    ASSERT_TRUE(ParsePbkdf2Hash(hash).has_value()) << hash;
    EXPECT_NE(hasher.Hash("s3cret"), hash);
    EXPECT_TRUE(hasher.Verify("s3cret", hash));
    EXPECT_FALSE(hasher.Verify("S3cret", hash));
    hasher.FailRandomBytes(true);
    EXPECT_EQ(hasher.Hash("s3cret"), "");
}

}  // namespace
}  // namespace kestro
