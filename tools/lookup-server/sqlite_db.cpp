/*
 * Wraps one SQLite database handle. A Connection opens the file and keeps each prepared Statement
 * in a cache keyed by its SQL pointer, and Prepare hands the cached one back reset with its
 * bindings cleared. Callers bind values, Step through rows and read columns, and every SQLite
 * failure becomes a DbError carrying SQLite's message. Transaction begins when built and rolls
 * back when destroyed unless committed. StepBudget puts a progress handler on the connection that
 * interrupts the running statement once its count of thousands of steps runs out.
 */
#include "sqlite_db.h"

namespace kestro::lookup {

namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    // With no handle there is no SQLite message to read, so the text falls back to "out of
    // memory".
    throw DbError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // The persistent flag tells SQLite the statement will be reused many times, which fits the
    // cache that keeps it for the connection's life.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK)
        Fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Reset() {
    // sqlite3_reset's result repeats the last step's error, which Step has already thrown, so it
    // is ignored here.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string_view's storage may end once Bind
    // returns.
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        Fail(db_, "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement must not stay half-run with its read lock held.
    sqlite3_reset(stmt_);
    // Fail always throws, so nothing returns past this point.
    Fail(db_, "step");
}

void Statement::Run() {
    // Any rows are stepped past and dropped; only SQLITE_DONE ends the loop, and an error throws
    // out of it.
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column reads as an empty string; IsNull tells the two apart.
    if (!p) return {};
    // The length comes from sqlite3_column_bytes, read after the text, so NUL bytes inside the
    // value are kept.
    return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Connection::Connection(const std::string& path, bool create, int busyMilliseconds) {
    // With NOMUTEX the connection does no locking of its own, so one thread at a time must use it.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed here
        // before throwing.
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError("open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, busyMilliseconds);
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() {
    // Clearing the cache finalizes every statement first; sqlite3_close refuses to close a
    // connection that still has unfinalized statements.
    cache_.clear();
    sqlite3_close(db_);
}

void Connection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DbError(std::string("exec: ") + message);
    }
}

Statement& Connection::Prepare(const char* sql) {
    // The key is the pointer, not the text: one literal reuses its statement, while an equal text
    // at another address is prepared again.
    auto& slot = cache_[sql];
    // If preparing throws, the slot stays null, and the next Prepare of this SQL tries again.
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    return slot->Reset();
}

Transaction::Transaction(Connection& c, bool immediate) : c_(c) {
    c_.Exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    // Once Commit has succeeded there is nothing to roll back.
    if (!open_) return;
    try {
        c_.Exec("ROLLBACK");
    } catch (const DbError&) {
        // Nothing more can be done; SQLite rolls back on close anyway.
    }
}

void Transaction::Commit() {
    // open_ is cleared only after COMMIT succeeds, so a failed commit still rolls back in the
    // destructor.
    c_.Exec("COMMIT");
    open_ = false;
}

StepBudget::StepBudget(Connection& c, long long kilosteps) : c_(c), left_(kilosteps) {
    // The handler runs about every 1000 virtual machine steps; with kilosteps 3, left_ goes 2, 1,
    // 0 and the third call interrupts. A value of 0 or less installs nothing.
    if (kilosteps > 0) sqlite3_progress_handler(c_.Handle(), 1000, &StepBudget::Tick, this);
}

// SQLite keeps one progress handler per connection, so this removes whatever is set, and budgets
// on one connection must not overlap.
StepBudget::~StepBudget() { sqlite3_progress_handler(c_.Handle(), 0, nullptr, nullptr); }

int StepBudget::Tick(void* self) {
    auto* budget = static_cast<StepBudget*>(self);
    // A nonzero return interrupts the running statement, so its Step fails and throws DbError.
    if (--budget->left_ > 0) return 0;
    budget->exceeded_ = true;
    return 1;
}

}  // namespace kestro::lookup
