#include "schema.h"

namespace kestro::lookup {

void CreateSchema(Connection& db) {
    // The statements carry no IF NOT EXISTS, so a table that already exists makes this fail; the
    // database must be empty.
    db.Exec(R"SQL(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);

CREATE TABLE accounts(
    coid INTEGER PRIMARY KEY,
    password TEXT NOT NULL,            -- Argon2id hash (see password_hash.h)
    email TEXT NOT NULL DEFAULT '',
    contact TEXT NOT NULL DEFAULT '',
    company TEXT NOT NULL DEFAULT '',
    line1 TEXT NOT NULL DEFAULT '',
    line2 TEXT NOT NULL DEFAULT '',
    line3 TEXT NOT NULL DEFAULT '',
    town TEXT NOT NULL DEFAULT '',
    county TEXT NOT NULL DEFAULT '',
    postcode TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT 'UK',
    domain INTEGER NOT NULL DEFAULT 1,
    charge_option INTEGER NOT NULL DEFAULT 0,
    dealer INTEGER NOT NULL DEFAULT 0,
    source INTEGER NOT NULL DEFAULT 0,
    html_mail INTEGER NOT NULL DEFAULT 0,
    credits INTEGER NOT NULL DEFAULT 0 CHECK (credits >= 0),  -- granted; less those spent (charge_book.h) left
    buy_credits_url TEXT NOT NULL DEFAULT '');

-- UK: a post town per district (for the lookup lists), the postcode units with their thoroughfare,
-- and the addresses of a unit stored one after another, so that a unit's addresses are one range of
-- ids. A unit is found by its postcode in one B-tree that also holds its street, locality, town and
-- county: a search reads two or three pages.
CREATE TABLE towns(id INTEGER PRIMARY KEY, name TEXT NOT NULL, county TEXT NOT NULL);
CREATE TABLE postcodes(
    postcode TEXT PRIMARY KEY,         -- upper case, one blank before the inward code
    id INTEGER NOT NULL UNIQUE,
    street TEXT NOT NULL,
    locality TEXT NOT NULL,
    town TEXT NOT NULL,
    county TEXT NOT NULL,
    first_address INTEGER NOT NULL,
    address_count INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE addresses(
    id INTEGER PRIMARY KEY,
    postcode_id INTEGER NOT NULL,
    number INTEGER,
    building TEXT,
    organisation TEXT);

-- The word index of the UK addresses, for searches by words: one document per postcode unit, its
-- rowid the unit's place in postcode order (unit_order), so that matches come in the order a scan of
-- the postcodes lists them. thoroughfare holds the unit's street, locality, town and postcode;
-- premises the organisations and house names of its addresses. Contentless: the texts stay in the
-- tables above, the index only finds the units (and every match is checked against those texts).
CREATE TABLE unit_order(rank INTEGER PRIMARY KEY, postcode_id INTEGER NOT NULL);
CREATE VIRTUAL TABLE unit_words USING fts5(thoroughfare, premises, content='', columnsize=0, detail=column,
                                           prefix='1 2', tokenize='unicode61 remove_diacritics 0');

-- US: cities with their state, addresses with ZIP and ZIP+4.
CREATE TABLE us_cities(id INTEGER PRIMARY KEY, name TEXT NOT NULL, state TEXT NOT NULL);
CREATE TABLE us_addresses(
    id INTEGER PRIMARY KEY,
    zip5 TEXT NOT NULL,
    zip4 TEXT NOT NULL,
    number INTEGER NOT NULL,
    street TEXT NOT NULL,
    city_id INTEGER NOT NULL,
    organisation TEXT);

-- Definitions sent in by users, kept for the maker to look at.
CREATE TABLE submitted_definitions(
    id INTEGER PRIMARY KEY,
    coid INTEGER NOT NULL,
    domain INTEGER,
    description TEXT NOT NULL DEFAULT '',
    window_def TEXT NOT NULL DEFAULT '',
    title TEXT NOT NULL DEFAULT '',
    window_text TEXT NOT NULL DEFAULT '',
    definition TEXT NOT NULL DEFAULT '',
    received TEXT NOT NULL DEFAULT (datetime('now')));
)SQL");
}

void ConfigureServingConnection(Connection& db) {
    db.Exec("PRAGMA journal_mode=WAL");
    // In WAL mode, NORMAL syncs at checkpoints rather than at every commit.
    db.Exec("PRAGMA synchronous=NORMAL");
    db.Exec("PRAGMA cache_size=-8000");  // 8 MB per connection
    // Checkpoints are the service's own background work (Checkpointer), not a request's.
    db.Exec("PRAGMA wal_autocheckpoint=0");
}

// Step gives false when the key is missing, which yields "". The text is copied before Reset, and
// Reset frees the cached statement for its next use.
std::string MetaValue(Connection& db, const char* key) {
    auto& s = db.Prepare("SELECT value FROM meta WHERE key = ?1");
    s.Bind(1, key);
    std::string value = s.Step() ? s.Text(0) : std::string();
    s.Reset();
    return value;
}

void SetMetaValue(Connection& db, const char* key, const std::string& value) {
    // INSERT OR REPLACE on the key means that setting a key again keeps only the latest value.
    auto& s = db.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
    s.Bind(1, key).Bind(2, value).Run();
}

}  // namespace kestro::lookup
