#include "charge_book.h"

#include <algorithm>
#include <cstdio>

#include "fault_injection.h"

namespace kestro::lookup {

std::string ChargeBookPath(const std::string& databasePath) { return databasePath + "-charges"; }

void RemoveChargeBook(const std::string& databasePath) {
    const std::string book = ChargeBookPath(databasePath);
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((book + suffix).c_str());
}

void AttachChargeBook(Connection& db, const std::string& databasePath) {
    {
        // Made here when missing: a connection opened without create attaches only files that exist.
        Connection book(ChargeBookPath(databasePath), true);
        book.Exec("PRAGMA journal_mode=WAL");
        book.Exec("CREATE TABLE IF NOT EXISTS spent(coid INTEGER PRIMARY KEY, credits INTEGER NOT NULL)");
        // Each write's charges and each change of the granted credits, for the account's statement
        // (added to books made before them as they are opened).
        book.Exec("CREATE TABLE IF NOT EXISTS charges(id INTEGER PRIMARY KEY, coid INTEGER NOT NULL, "
                  "at TEXT NOT NULL DEFAULT (datetime('now')), credits INTEGER NOT NULL)");
        book.Exec("CREATE INDEX IF NOT EXISTS charges_by_account ON charges(coid, id)");
        book.Exec("CREATE TABLE IF NOT EXISTS grants(id INTEGER PRIMARY KEY, coid INTEGER NOT NULL, "
                  "at TEXT NOT NULL DEFAULT (datetime('now')), credits INTEGER NOT NULL)");
        book.Exec("CREATE INDEX IF NOT EXISTS grants_by_account ON grants(coid, id)");
    }
    db.Prepare("ATTACH DATABASE ?1 AS book").Bind(1, ChargeBookPath(databasePath)).Run();
    // NORMAL: a commit is in the operating system's hands when it returns, so a process that dies
    // loses nothing; what the system had not yet put on the disk when it went down itself can be lost.
    // (FULL waits for the disk at every commit: some 4 ms each on the development VM.)
    db.Exec("PRAGMA book.synchronous=NORMAL");
}

std::unordered_map<std::int64_t, std::int64_t> ReadSpentCredits(Connection& db) {
    std::unordered_map<std::int64_t, std::int64_t> spent;
    auto& s = db.Prepare("SELECT coid, credits FROM book.spent");
    while (s.Step()) spent[s.Int(0)] = s.Int(1);
    s.Reset();
    return spent;
}

void WriteCharges(Connection& db, const std::vector<std::pair<std::int64_t, std::int64_t>>& charges) {
    if (InjectedFault("charges")) throw DbError("write charges: injected fault");
    // Deferred: the transaction takes the book's write lock only, never the database's.
    Transaction t(db);
    auto& add = db.Prepare(
        "INSERT INTO book.spent(coid, credits) VALUES(?1, ?2) ON CONFLICT(coid) DO UPDATE SET credits = credits + "
        "excluded.credits");
    for (const auto& [coid, n] : charges) add.Reset().Bind(1, coid).Bind(2, n).Run();
    auto& entry = db.Prepare("INSERT INTO book.charges(coid, credits) VALUES(?1, ?2)");
    for (const auto& [coid, n] : charges) entry.Reset().Bind(1, coid).Bind(2, n).Run();
    t.Commit();
}

namespace {

// Granted and spent, read in the caller's transaction.
std::pair<std::int64_t, std::int64_t> GrantedAndSpent(Connection& db, std::int64_t coid) {
    auto& granted = db.Prepare("SELECT credits FROM main.accounts WHERE coid = ?1");
    granted.Bind(1, coid);
    if (!granted.Step()) {
        granted.Reset();
        throw DbError("there is no account " + std::to_string(coid));
    }
    const std::int64_t g = granted.Int(0);
    granted.Reset();
    auto& spent = db.Prepare("SELECT credits FROM book.spent WHERE coid = ?1");
    spent.Bind(1, coid);
    const std::int64_t s = spent.Step() ? spent.Int(0) : 0;
    spent.Reset();
    return {g, s};
}

}  // namespace

std::int64_t CreditsLeft(Connection& db, std::int64_t coid) {
    Transaction t(db);
    const auto [granted, spent] = GrantedAndSpent(db, coid);
    t.Commit();
    return std::max<std::int64_t>(0, granted - spent);
}

std::int64_t AddCredits(Connection& db, std::int64_t coid, std::int64_t n) {
    // IMMEDIATE takes the write locks of both files: a running server's charges wait until the change
    // is in (milliseconds), so that the credits left read here stay true until it is.
    Transaction t(db, true);
    const auto [granted, spent] = GrantedAndSpent(db, coid);
    const std::int64_t left = std::max<std::int64_t>(0, granted - spent);
    const std::int64_t change = std::max(n, -left);
    db.Prepare("UPDATE main.accounts SET credits = credits + ?2 WHERE coid = ?1").Bind(1, coid).Bind(2, change).Run();
    if (change != 0)
        db.Prepare("INSERT INTO book.grants(coid, credits) VALUES(?1, ?2)").Bind(1, coid).Bind(2, change).Run();
    t.Commit();
    // Searches a server answered in the moment before it saw credits taken away are charged all the
    // same: credits added then pay for them first.
    return std::max<std::int64_t>(0, granted + change - spent);
}

}  // namespace kestro::lookup
