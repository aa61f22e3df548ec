#pragma once
// The accounts table of the lookup server over one connection: reading, opening and changing accounts.
#include <cstdint>
#include <optional>
#include <string>

#include "sqlite_db.h"

namespace kestro::lookup {

struct Account {
    std::int64_t coid = 0;
    std::string passwordHash;  // see password_hash.h
    std::string email, contact, company, line1, line2, line3, town, county, postcode, country;
    std::int64_t domain = 1, chargeOption = 0, dealer = 0, source = 0, credits = 0;
    std::string buyCreditsUrl;
};

std::optional<Account> FindAccount(Connection& db, std::int64_t coid);
// A new account under a number drawn at random (coid of the argument ignored), so that the numbers
// in use can't be told from one another's; returns its number.
std::int64_t InsertAccount(Connection& db, const Account& account);
bool SetPasswordHash(Connection& db, std::int64_t coid, const std::string& passwordHash);
bool SetEmail(Connection& db, std::int64_t coid, const std::string& email);
bool SetChargeOption(Connection& db, std::int64_t coid, std::int64_t option);

}  // namespace kestro::lookup
