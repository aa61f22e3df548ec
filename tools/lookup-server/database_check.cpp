/*
 * Sorts out what the --db path holds before the server uses it. DatabaseToGenerate and
 * MissingDatabaseProblem only look at whether the path and its folder exist, while CheckDatabase
 * opens an existing file and throws DbError naming the one problem it finds. CheckDatabase works
 * in order: a folder, then a file the system can't open, then a file that isn't SQLite, then one
 * without a meta table, and last the table layout recorded in meta compared with kSchemaVersion.
 */
#include "database_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "schema.h"
#include "sqlite_db.h"

namespace kestro::lookup {

namespace {

namespace fs = std::filesystem;

// A layout number, or -1 when the text is none.
long LayoutNumber(const std::string& text) {
    // Only one to six digits pass, so std::stol can neither throw nor overflow: "7" gives 7, while
    // "", "v7" or "1234567" give -1.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stol(text);
}

// Step returns true when sqlite_master has a row for the table. Reset lets the statement be
// stepped again on a later call.
bool HasTable(Connection& db, const char* name) {
    auto& s = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    s.Bind(1, name);
    const bool found = s.Step();
    s.Reset();
    return found;
}

}  // namespace

bool DatabaseToGenerate(const std::string& path) {
    std::error_code error;
    // This overload reports errors through error and does not throw. Any type other than not_found
    // (an existing file, or a failed lookup with error set) means there is nothing to generate.
    const fs::file_status status = fs::status(path, error);
    if (status.type() != fs::file_type::not_found) {
        if (error) throw DbError("cannot open the database " + path + ": " + error.message());
        return false;
    }
    // For "lookup.db" the parent is empty, meaning the current folder. For "out/lookup.db" it is
    // "out", which must exist and be a folder.
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return true;  // the current folder
    const fs::file_status folderStatus = fs::status(folder, error);
    if (folderStatus.type() == fs::file_type::not_found)
        throw DbError("cannot create the database " + path + ": the folder " + folder.string() + " does not exist");
    if (!fs::is_directory(folderStatus))
        throw DbError("cannot create the database " + path + ": " + folder.string() + " is not a folder");
    return true;
}

// A path whose status can't be read also counts as "something there" and gives "", leaving the
// diagnosis to CheckDatabase.
std::string MissingDatabaseProblem(const std::string& path) {
    std::error_code error;
    if (fs::status(path, error).type() != fs::file_type::not_found) return "";
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && fs::status(folder, error).type() == fs::file_type::not_found)
        return "there is no database " + path + " (the folder " + folder.string() + " does not exist)";
    return "there is no database " + path;
}

void CheckDatabase(const std::string& path) {
    // Checked first because opening a folder read-only succeeds on POSIX, so the open below would
    // not catch it.
    if (fs::is_directory(path)) throw DbError(path + " is a folder, not a database file");
    // SQLite says no more than "unable to open database file"; the system says why.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // strerror gives the system's reason, such as "Permission denied".
    if (fd < 0) throw DbError("cannot open the database " + path + ": " + std::strerror(errno));
    close(fd);

    Connection db(path, false);
    bool hasMeta = false;
    try {
        hasMeta = HasTable(db, "meta");
    } catch (const DbError& e) {
        // The file is read at the first statement.
        if (sqlite3_errcode(db.Handle()) == SQLITE_NOTADB)
            throw DbError(path + " is not an SQLite database; give --db a lookup-server database, or the name of a "
                                 "file that does not exist yet to generate one");
        throw DbError("cannot read the database " + path + ": " + e.what());
    }
    if (!hasMeta) {
        // With no meta table, counting every entry in sqlite_master tells an empty SQLite file
        // apart from one holding another program's tables.
        auto& tables = db.Prepare("SELECT count(*) FROM sqlite_master");
        tables.Step();
        const bool empty = tables.Int(0) == 0;
        tables.Reset();
        throw DbError(path + (empty ? " is an empty SQLite database" : " is an SQLite database of another program") +
                      ", not a lookup-server database");
    }

    // An exact match with this program's layout is the only case that returns without throwing.
    const std::string layout = MetaValue(db, kMetaSchema);
    if (layout == kSchemaVersion) return;
    // number is -1 for an empty or non-numeric layout, so the number >= 0 test keeps such text out
    // of the "older" case. For example, layout "3" against a current "5" is reported as older.
    const long number = LayoutNumber(layout), current = LayoutNumber(kSchemaVersion);
    // Before the layouts were numbered, the meta table held the demo account and the data's size.
    const bool unnumbered = layout.empty() && !MetaValue(db, kMetaDemoCoid).empty();
    if (unnumbered || (number >= 0 && number < current))
        throw DbError(path + " is a lookup-server database of an older table layout (" +
                      (unnumbered ? std::string("from before the layouts were numbered") : "layout " + layout) +
                      "; this lookup-server reads layout " + kSchemaVersion + ")" +
                      (number < kFirstHashedLayout ? ", which keeps the account passwords in the clear" : "") +
                      "; remove it to generate a new one");
    // Also reached with number -1 when the layout text is not numeric, in which case the test is
    // false.
    if (number > current)
        throw DbError(path + " was made by a newer lookup-server (layout " + layout + "; this one reads layout " +
                      kSchemaVersion + "); use that lookup-server, or give --db another file");
    // This is what remains: a layout that is neither numeric nor older or newer, or an empty
    // layout with no demo account in meta.
    throw DbError(path + " is not a lookup-server database (its meta table names no table layout this lookup-server " +
                  "knows)");
}

}  // namespace kestro::lookup
