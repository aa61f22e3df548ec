#pragma once
// The test data of the postcode "ZZ99": rows that cost no credits, for trying the program out.
#include <string>
#include <vector>

namespace kestro {

constexpr int kTestDataCredits = 2437;

// Nine numbered sample addresses, then ten rows that show each address shape.
std::vector<std::string> TestSearchRows();

}  // namespace kestro
