#pragma once
// How many rounds the long proofs (the soak, the delivery of generated addresses) run: a few in every
// test run, the full count when KESTRO_PROOF_FULL is set (./dev proofs).
#include <cstdlib>

namespace kestro::testing {

inline int ProofRounds(int everyRun, int full) {
    const char* set = std::getenv("KESTRO_PROOF_FULL");
    return set != nullptr && *set != '\0' && *set != '0' ? full : everyRun;
}

}  // namespace kestro::testing
