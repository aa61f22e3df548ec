/*
 * Reads an account's statement and daily charges from the attached charge book, and keeps and
 * lists the messages an account sends. Each function prepares its statement on the connection,
 * steps through the rows and resets it before returning. ReadStatement alone wraps its two reads
 * in one transaction, so the opening balance and the entries come from the same state of the book.
 * The messages table has to exist, through CreateMessagesTable, before the message functions are
 * used.
 */
#include "account_history.h"

#include <algorithm>

namespace kestro::lookup {

AccountStatement ReadStatement(Connection& db, std::int64_t coid, std::int64_t granted, int most) {
    AccountStatement st;
    Transaction t(db);
    auto& sum = db.Prepare("SELECT coalesce(sum(credits), 0) FROM book.grants WHERE coid = ?1");
    sum.Bind(1, coid);
    // The opening balance is `granted` less every recorded grant, so opening plus the listed
    // grants gives `granted` back; e.g. granted 1000 with grants of 300 and 200 gives opening 500.
    // With no grants, coalesce makes the sum 0.
    st.opening = granted - (sum.Step() ? sum.Int(0) : 0);
    sum.Reset();
    // Charges (kind 1) and grants (kind 0) form one list, newest first, so LIMIT keeps the latest
    // `most`. At the same time a charge sorts ahead of a grant here, which after the reversal
    // below puts the grant first.
    auto& rows = db.Prepare(
        "SELECT at, kind, credits FROM ("
        " SELECT at, 1 AS kind, credits, id FROM book.charges WHERE coid = ?1"
        " UNION ALL SELECT at, 0 AS kind, credits, id FROM book.grants WHERE coid = ?1)"
        " ORDER BY at DESC, kind DESC, id DESC LIMIT ?2");
    rows.Bind(1, coid).Bind(2, static_cast<std::int64_t>(most));
    while (rows.Step()) st.entries.push_back({rows.Text(0), rows.Int(1) == 1, rows.Int(2)});
    rows.Reset();
    t.Commit();
    // The rows came newest first so that LIMIT dropped the oldest; reversing gives the
    // oldest-first order the statement holds.
    std::reverse(st.entries.begin(), st.entries.end());
    return st;
}

std::vector<std::pair<std::string, std::int64_t>> SearchesPerDay(Connection& db, std::int64_t coid, int days) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    // Charges are grouped by the calendar day of `at`. LIMIT counts only days with charges, so 366
    // such days can reach back more than a year.
    auto& s = db.Prepare(
        "SELECT date(at), sum(credits) FROM book.charges WHERE coid = ?1 GROUP BY date(at) ORDER BY 1 DESC LIMIT ?2");
    s.Bind(1, coid).Bind(2, static_cast<std::int64_t>(days));
    while (s.Step()) out.emplace_back(s.Text(0), s.Int(1));
    s.Reset();
    return out;
}

void CreateMessagesTable(Connection& db) {
    db.Exec("CREATE TABLE IF NOT EXISTS account_messages(id INTEGER PRIMARY KEY, coid INTEGER NOT NULL, "
            "kind TEXT NOT NULL, message TEXT NOT NULL, received TEXT NOT NULL DEFAULT (datetime('now')))");
    db.Exec("CREATE INDEX IF NOT EXISTS account_messages_by_account ON account_messages(coid, received)");
}

std::int64_t MessagesInLastHour(Connection& db, std::int64_t coid) {
    // Both sides are text in the same format, and datetime('now') is UTC like the column's
    // default, so the text comparison orders by time.
    auto& s = db.Prepare(
        "SELECT count(*) FROM account_messages WHERE coid = ?1 AND received > datetime('now', '-1 hour')");
    s.Bind(1, coid);
    const std::int64_t n = s.Step() ? s.Int(0) : 0;
    s.Reset();
    return n;
}

void KeepMessage(Connection& db, std::int64_t coid, const std::string& kind, const std::string& text) {
    // `received` is left to its default, the time of the insert.
    db.Prepare("INSERT INTO account_messages(coid, kind, message) VALUES(?1, ?2, ?3)")
        .Bind(1, coid)
        .Bind(2, kind)
        .Bind(3, text)
        .Run();
}

std::vector<KeptMessage> LatestMessages(Connection& db, std::int64_t coid, const std::string& kind, int most) {
    std::vector<KeptMessage> out;
    // Ordering by id gives insertion order, even for messages received in the same second.
    auto& s = db.Prepare(
        "SELECT received, message FROM account_messages WHERE coid = ?1 AND kind = ?2 ORDER BY id DESC LIMIT ?3");
    s.Bind(1, coid).Bind(2, kind).Bind(3, static_cast<std::int64_t>(most));
    while (s.Step()) out.push_back({s.Text(0), s.Text(1)});
    s.Reset();
    return out;
}

}  // namespace kestro::lookup
