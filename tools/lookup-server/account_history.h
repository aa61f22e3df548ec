#pragma once
// What the account web pages read and keep: the account's statement and searches per day from the
// charge book (on a connection with the book attached, see charge_book.h), and the messages its user
// sends (support questions, applications to interface with) in the database.
#include <cstdint>
#include <string>
#include <vector>

#include "sqlite_db.h"

namespace kestro::lookup {

struct StatementEntry {
    std::string at;          // "YYYY-MM-DD HH:MM:SS", UTC
    bool charge = false;     // a write of the account's search charges; otherwise granted credits
    std::int64_t credits = 0;
};

struct AccountStatement {
    std::int64_t opening = 0;  // granted when the account was opened (before any recorded grant)
    std::vector<StatementEntry> entries;  // oldest first; the latest `most` of them
};

AccountStatement ReadStatement(Connection& db, std::int64_t coid, std::int64_t granted, int most = 500);

// Credits charged per day ("YYYY-MM-DD", credits), latest day first, for the last `days` days with any.
std::vector<std::pair<std::string, std::int64_t>> SearchesPerDay(Connection& db, std::int64_t coid, int days = 366);

// The messages table, made when missing (in databases made before it).
void CreateMessagesTable(Connection& db);
// Messages the account sent within the last hour.
std::int64_t MessagesInLastHour(Connection& db, std::int64_t coid);
void KeepMessage(Connection& db, std::int64_t coid, const std::string& kind, const std::string& text);

struct KeptMessage {
    std::string at;
    std::string text;
};
// The account's latest messages of the kind, latest first.
std::vector<KeptMessage> LatestMessages(Connection& db, std::int64_t coid, const std::string& kind, int most = 10);

}  // namespace kestro::lookup
