#pragma once
// What the --db file is: missing (to be generated), a lookup-server database of this program's table
// layout, or something the server must not touch, named for the user.
#include <string>

namespace kestro::lookup {

// Whether there is no file at path yet, so that a new database is to be generated there. Throws
// DbError when it could not be made there (the folder it goes into does not exist, ...).
bool DatabaseToGenerate(const std::string& path);

// When nothing is at path, the problem for a command that works on the database's data: "there is no
// database X", and when its folder is missing too, "(the folder F does not exist)". Empty when
// something is there (CheckDatabase says whether it will do).
std::string MissingDatabaseProblem(const std::string& path);

// Throws DbError naming the problem when the file at path is not a lookup-server database of this
// program's layout: not an SQLite database, one of another program, one of an older layout (the
// only case where removing it to generate a new one is the answer) or of a newer one, a file that
// can't be opened.
void CheckDatabase(const std::string& path);

}  // namespace kestro::lookup
