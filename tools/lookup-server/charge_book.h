#pragma once
// The charge book: the credits each account has spent, in an SQLite file of its own next to the
// database (FILE-charges, in write-ahead-log mode like the database). An account's credits are those
// granted in the database (accounts.credits: given when it was opened, added by the operator) less
// those spent here. Only the server writes the book, in a transaction for each group of charges it
// answers for; it is a file of its own so that these writes, many a second, leave the database alone:
// every write to a file makes each connection reading it start its page cache over, and searches would
// then read their B-trees' inner pages again.
// Back the two files up together; a new database generated at FILE starts a new book.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sqlite_db.h"

namespace kestro::lookup {

// The book's file for the database at databasePath.
std::string ChargeBookPath(const std::string& databasePath);
// Removes the book of a database (with its log), for a database generated anew at that path.
void RemoveChargeBook(const std::string& databasePath);

// Opens the book on a connection to the database, as the schema "book" (made when missing).
void AttachChargeBook(Connection& db, const std::string& databasePath);

// Every account's credits spent, as the book holds them.
std::unordered_map<std::int64_t, std::int64_t> ReadSpentCredits(Connection& db);
// Adds the charges (account, credits) to the book in one transaction; throws DbError when it fails,
// and then none of them is written.
void WriteCharges(Connection& db, const std::vector<std::pair<std::int64_t, std::int64_t>>& charges);

// The operator's commands, on a connection with the book attached; both work while a server runs on
// the database. Throw DbError for an unknown account.
// The credits the account has left.
std::int64_t CreditsLeft(Connection& db, std::int64_t coid);
// Adds n credits to the account's granted ones (n below zero takes them away, down to none left) and
// returns the credits left. A running server counts the change within a second; the searches it
// answers before it does are charged all the same (and paid by the credits added next).
std::int64_t AddCredits(Connection& db, std::int64_t coid, std::int64_t n);

}  // namespace kestro::lookup
