#pragma once
// The word lists the sample data is made from: the real UK postcode areas with a county each,
// the US states used, and parts of fictional town, street and organisation names.
#include <cstddef>

namespace kestro::lookup {

struct PostcodeArea {
    const char* code;
    const char* county;
};

struct UsState {
    const char* code;
    int zipPrefix;  // first three digits of the state's ZIP codes
};

template <typename T, size_t N>
constexpr size_t CountOf(const T (&)[N]) {
    return N;
}

extern const PostcodeArea kPostcodeAreas[124];
extern const UsState kUsStates[10];
extern const char* const kTownStarts[24];
extern const char* const kTownEnds[16];
extern const char* const kStreetStarts[32];
extern const char* const kStreetEnds[16];
extern const char* const kOrganisationStarts[20];
extern const char* const kOrganisationTrades[14];
extern const char* const kOrganisationEnds[4];
extern const char* const kBuildingNames[12];
extern const char* const kUsStreetNames[20];
extern const char* const kUsStreetEnds[6];

}  // namespace kestro::lookup
