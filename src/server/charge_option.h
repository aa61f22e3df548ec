#pragma once
// The account's charging option: how it pays for its searches. The server keeps it with the account
// and reports it with every search; the program chooses it when it opens an account and otherwise
// only shows it (the account's page on the server changes it).
#include <cstdint>
#include <string>

namespace kestro {

inline constexpr int kCardChargeOption = 0;      // credits bought on-line by card
inline constexpr int kResellerChargeOption = 2;  // credits from the reseller who serves the account

// What the option means, as a sentence for the user.
std::string ChargeOptionDescription(int option);

// The charging-option window's text: the account's option and how to change it.
std::string ChargeOptionWindowText(std::int32_t coid, int option);

}  // namespace kestro
