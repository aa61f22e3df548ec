#pragma once
// What the end-to-end tests take from ./dev test: the installation of the program it prepares in the
// Wine prefix, and the lookup server it starts. Without them these tests fail and say how to run them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "program_runner.h"

namespace kestro::testing {

inline constexpr const char* kRunThroughDev =
    "run the Windows tests through ./dev test (or ./dev test windows 'NAME'), which prepares the Wine "
    "prefix, the installation and a lookup server";

// The installation: its folder named in the registry, with an account in it.
inline ::testing::AssertionResult PreparedInstallation() {
    const std::wstring folder = InstallFolder();
    if (folder.empty()) return ::testing::AssertionFailure() << "no installation of the program: " << kRunThroughDev;
    if (GetFileAttributesW((folder + L"\\License.xml").c_str()) == INVALID_FILE_ATTRIBUTES) {
        return ::testing::AssertionFailure() << "the installation holds no License.xml: " << kRunThroughDev;
    }
    return ::testing::AssertionSuccess();
}

// A postcode the lookup server of the tests knows (empty when there is none).
inline std::string TestServerPostcode() {
    const char* postcode = std::getenv("KESTRO_E2E_POSTCODE");
    return postcode ? postcode : "";
}

inline ::testing::AssertionResult TestLookupServer() {
    if (TestServerPostcode().empty()) return ::testing::AssertionFailure() << "no lookup server: " << kRunThroughDev;
    return ::testing::AssertionSuccess();
}

}  // namespace kestro::testing
