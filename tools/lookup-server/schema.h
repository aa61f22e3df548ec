#pragma once
// The lookup server's database: its tables, and how a connection is opened.
#include <string>

#include "sqlite_db.h"

namespace kestro::lookup {

// Creates the tables and indexes in an empty database.
void CreateSchema(Connection& db);

// The settings every serving connection runs with: write-ahead log (readers never wait for the
// writer; a process killed at any moment leaves a database that opens) and foreign data checks off.
void ConfigureServingConnection(Connection& db);

// A value of the meta table ("" when missing).
std::string MetaValue(Connection& db, const char* key);
void SetMetaValue(Connection& db, const char* key, const std::string& value);

// Meta keys.
inline constexpr const char* kMetaDemoCoid = "demo_coid";
// The demo account's password as generated, for --demo-account to print; removed when the password
// is changed through the server.
inline constexpr const char* kMetaDemoPassword = "demo_password";
inline constexpr const char* kMetaLookupListVersion = "lookup_list_version";
inline constexpr const char* kMetaSize = "size";
inline constexpr const char* kMetaSeed = "seed";
inline constexpr const char* kMetaSchema = "schema";

// The layout of the tables this program reads and writes, a number that grows with each change; a
// database of another layout is refused (see CheckDatabase).
inline constexpr const char* kSchemaVersion = "4";
// The first layout whose accounts hold password hashes rather than the passwords.
inline constexpr long kFirstHashedLayout = 4;

}  // namespace kestro::lookup
