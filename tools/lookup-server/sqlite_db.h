#pragma once
// A thin C++ layer over SQLite: a connection, and statements that are prepared once and always run
// with bound values (no value of a request ever becomes part of an SQL text).
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kestro::lookup {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement and clears its bindings, ready for a new run.
    Statement& Reset();
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindNull(int index);
    // One step: true while a row is there, false when done. Errors throw DbError.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
public:
    // Opens (or with create, creates) the database file. Every connection waits up to
    // busyMilliseconds for another connection's write lock instead of failing at once.
    Connection(const std::string& path, bool create, int busyMilliseconds = 5000);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL text of the program itself (schema, pragmas); never called with request values.
    void Exec(const char* sql);
    // The statement for this SQL text, prepared on first use and kept for the life of the
    // connection; it comes back reset.
    Statement& Prepare(const char* sql);
    std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int Changes() const { return sqlite3_changes(db_); }
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<Statement>> cache_;
};

// Bounds the work of the statements run on a connection while it lives: once they have taken the given
// thousands of SQLite's steps, the running statement is interrupted and throws DbError; Exceeded()
// tells that case from others. 0: no bound.
class StepBudget {
public:
    StepBudget(Connection& c, long long kilosteps);
    ~StepBudget();
    StepBudget(const StepBudget&) = delete;
    StepBudget& operator=(const StepBudget&) = delete;
    bool Exceeded() const { return exceeded_; }

private:
    static int Tick(void* self);
    Connection& c_;
    long long left_;
    bool exceeded_ = false;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c, bool immediate = false);
    ~Transaction();
    void Commit();

private:
    Connection& c_;
    bool open_ = true;
};

}  // namespace kestro::lookup
