/*
 * Words the account's charging option for the user and builds the charging-option window's text
 * around it.
 */
#include "server/charge_option.h"

namespace kestro {

std::string ChargeOptionDescription(int option) {
    switch (option) {
    case kCardChargeOption: return "You buy lookup credits on-line by card (Settings >> Buy credits).";
    case kResellerChargeOption: return "Your reseller supplies your lookup credits; please contact them for more.";
    // Any other value, such as 1, is named by its number rather than described.
    default: return "The lookup service has set charging option " + std::to_string(option) + " for your account.";
    }
}

std::string ChargeOptionWindowText(std::int32_t coid, int option) {
    // Paragraphs are separated by blank lines written as CR LF pairs.
    return "How account " + std::to_string(coid) + " pays for its lookups:\r\n\r\n" + ChargeOptionDescription(option) +
           "\r\n\r\nThe lookup server keeps the charging option with your account. To change it, log in to "
           "your account's page on-line; the program takes the new option with your next search.";
}

}  // namespace kestro
