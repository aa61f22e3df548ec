#include "fault_injection.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kestro::lookup {

namespace {

// How many attempts of a step are still to fail, as the environment asked at the first call.
int FaultsAsked(const char* step) {
    const char* plan = std::getenv("KESTRO_LOOKUP_FAULTS");
    if (!plan) return 0;
    const std::string text = plan, key = std::string(step) + "=";
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(',', at), text.size());
        if (text.compare(at, key.size(), key) == 0) return std::atoi(text.c_str() + at + key.size());
        at = end + 1;
    }
    return 0;
}

}  // namespace

bool InjectedFault(const char* step) {
    static std::atomic<int> charges{FaultsAsked("charges")}, checkpoint{FaultsAsked("checkpoint")};
    std::atomic<int>* left = std::strcmp(step, "charges") == 0 ? &charges
                           : std::strcmp(step, "checkpoint") == 0 ? &checkpoint : nullptr;
    if (!left) return false;
    // Counts down to zero, never below: the first calls fail.
    int n = left->load();
    while (n > 0 && !left->compare_exchange_weak(n, n - 1)) {}
    return n > 0;
}

}  // namespace kestro::lookup
