// The CNG password hasher: the published PBKDF2-HMAC-SHA256 vectors, a hash the Linux build wrote, and
// new hashes of the full work (the time one takes is printed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/pbkdf2_password_hasher.h"
#include "fixtures/pbkdf2_vectors.h"
#include "platform/win32/bcrypt_key_derivation.h"

namespace kestro {
namespace {

TEST(BCryptPasswordHasher, DerivesThePublishedVectorsAndTakesWhatLinuxWrote) {
    BCryptKeyDerivation system;
    ASSERT_NO_FATAL_FAILURE(testing::ExpectPublishedVectors(system));
    Pbkdf2PasswordHasher hasher(system);
    EXPECT_TRUE(hasher.Verify(testing::kLinuxWrittenPassword, testing::kLinuxWrittenHash));
    EXPECT_FALSE(hasher.Verify("Kestro editor", testing::kLinuxWrittenHash));

    const auto started = std::chrono::steady_clock::now();
    const std::string hash = hasher.Hash("Kestro editor \xC2\xA3");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("one hash of %u iterations: %lld ms\n", kPasswordHashIterations, static_cast<long long>(ms.count()));
    const auto parsed = ParsePbkdf2Hash(hash);
    ASSERT_TRUE(parsed.has_value()) << hash;
    EXPECT_EQ(parsed->iterations, kPasswordHashIterations);
    EXPECT_EQ(parsed->salt.size(), 16u);
    EXPECT_NE(hasher.Hash("Kestro editor \xC2\xA3"), hash);
    EXPECT_TRUE(hasher.Verify("Kestro editor \xC2\xA3", hash));
}

}  // namespace
}  // namespace kestro
