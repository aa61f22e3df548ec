#pragma once
// The entry of a fuzz harness and the check of its properties.
//
// Each harness defines its entry with KESTRO_FUZZ_TARGET(name) { ... }. Built for libFuzzer (the
// build/fuzz tree, KESTRO_FUZZ_LIBFUZZER defined) it is LLVMFuzzerTestOneInput of its own
// executable; built into the native test tree it is a function registered under its name, which
// fuzz_replay (replay_main.cpp) runs over the checked-in corpus and reproducers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A property of the code under test that the input broke: says which and aborts, so that libFuzzer
// keeps the input as a crash and the replay fails.
#define FUZZ_CHECK(condition)                                                                         \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)

// The same, with the two texts that should have been equal.
#define FUZZ_CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                                \
        const std::string fuzzActual_(actual);                                                          \
        const std::string fuzzExpected_(expected);                                                      \
        if (fuzzActual_ != fuzzExpected_) {                                                             \
            std::fprintf(stderr, "%s:%d: property broken: %s == %s\n  got:      [%s]\n  expected: [%s]\n", \
                         __FILE__, __LINE__, #actual, #expected, fuzzActual_.c_str(), fuzzExpected_.c_str()); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)

namespace kestro::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);
// Registers a harness for the replay; returns true so that a static initialiser can call it.
bool RegisterTarget(const char* name, Target target);

inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kestro::fuzz

#ifdef KESTRO_FUZZ_LIBFUZZER
#define KESTRO_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define KESTRO_FUZZ_TARGET(name)                                                                     \
    static int KestroFuzz_##name(const std::uint8_t* data, std::size_t size);                        \
    [[maybe_unused]] static const bool kestroFuzzRegistered_##name =                                 \
        ::kestro::fuzz::RegisterTarget(#name, &KestroFuzz_##name);                                   \
    static int KestroFuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
