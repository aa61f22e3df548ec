/*
 * Maps rows of the accounts table to Account and back over one connection. FindAccount reads one
 * row by number, InsertAccount draws an unused random number and writes the row under it, and each
 * setter updates one column. The setters report through the connection's change count whether a
 * row with that number was updated.
 */
#include "account_store.h"

#include "password_hash.h"

namespace kestro::lookup {

std::optional<Account> FindAccount(Connection& db, std::int64_t coid) {
    auto& s = db.Prepare(
        "SELECT coid, password, email, contact, company, line1, line2, line3, town, county, postcode, country, "
        "domain, charge_option, dealer, source, credits, buy_credits_url FROM accounts WHERE coid = ?1");
    s.Bind(1, coid);
    if (!s.Step()) return std::nullopt;
    Account a;
    a.coid = s.Int(0);
    a.passwordHash = s.Text(1);
    a.email = s.Text(2);
    a.contact = s.Text(3);
    a.company = s.Text(4);
    a.line1 = s.Text(5);
    a.line2 = s.Text(6);
    a.line3 = s.Text(7);
    a.town = s.Text(8);
    a.county = s.Text(9);
    a.postcode = s.Text(10);
    a.country = s.Text(11);
    // Integer columns; each index here must match the column's place in the SELECT list above.
    a.domain = s.Int(12);
    a.chargeOption = s.Int(13);
    a.dealer = s.Int(14);
    a.source = s.Int(15);
    a.credits = s.Int(16);
    a.buyCreditsUrl = s.Text(17);
    s.Reset();
    return a;
}

std::int64_t InsertAccount(Connection& db, const Account& a) {
    // Account numbers are 32-bit on the client; the generated ones are below 100000.
    auto& taken = db.Prepare("SELECT 1 FROM accounts WHERE coid = ?1");
    std::int64_t coid = 0;
    do {
        // The draw is offset by 100000 and bounded by 2147483647 - 100000, so a draw below its
        // bound gives a number from 100000 up to 2147483646. That fits a signed 32-bit int and
        // stays clear of the numbers below 100000.
        coid = 100000 + static_cast<std::int64_t>(RandomBelow(2147483647u - 100000u));
        // Reset before each rebind, so the one prepared statement probes each candidate in turn;
        // the loop draws again while the number is taken.
        taken.Reset().Bind(1, coid);
    } while (taken.Step());
    // The last probe found no row; resetting leaves the statement ready for its next use.
    taken.Reset();
    auto& s = db.Prepare(
        "INSERT INTO accounts(coid, password, email, contact, company, line1, line2, line3, town, county, postcode, "
        "country, domain, charge_option, dealer, source, credits, buy_credits_url) "
        "VALUES(?18, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    s.Bind(1, a.passwordHash).Bind(2, a.email).Bind(3, a.contact).Bind(4, a.company).Bind(5, a.line1);
    s.Bind(6, a.line2).Bind(7, a.line3).Bind(8, a.town).Bind(9, a.county).Bind(10, a.postcode);
    s.Bind(11, a.country).Bind(12, a.domain).Bind(13, a.chargeOption).Bind(14, a.dealer).Bind(15, a.source);
    s.Bind(16, a.credits).Bind(17, a.buyCreditsUrl).Bind(18, coid).Run();
    return coid;
}

bool SetPasswordHash(Connection& db, std::int64_t coid, const std::string& passwordHash) {
    db.Prepare("UPDATE accounts SET password = ?2 WHERE coid = ?1").Bind(1, coid).Bind(2, passwordHash).Run();
    // Exactly one changed row means the account exists; 0 means no account has that number.
    return db.Changes() == 1;
}

bool SetEmail(Connection& db, std::int64_t coid, const std::string& email) {
    db.Prepare("UPDATE accounts SET email = ?2 WHERE coid = ?1").Bind(1, coid).Bind(2, email).Run();
    return db.Changes() == 1;
}

bool SetChargeOption(Connection& db, std::int64_t coid, std::int64_t option) {
    db.Prepare("UPDATE accounts SET charge_option = ?2 WHERE coid = ?1").Bind(1, coid).Bind(2, option).Run();
    return db.Changes() == 1;
}

}  // namespace kestro::lookup
