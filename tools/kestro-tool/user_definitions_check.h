#pragma once
// The user's own definitions file (UserDefinitions.xml, written by the definitions editor and by
// hand) as the program will read and use it. The program takes the user's definitions as they are,
// so what is wrong with one shows only as a lookup that types into the wrong place or not at all:
// this says so beforehand.
#include <string>
#include <string_view>
#include <vector>

namespace kestro::tool {

// True when the text is a user definitions file rather than a downloaded set: records of <ID>,
// <Desc>, <WindowDef> and <def>, without the <DefinitionsVersion> and <DefData> of a download.
bool IsUserDefinitionsText(std::string_view text);

// What the user file holds, as the program reads it.
struct UserDefinitionsCheck {
    int definitions = 0;                // records with a definition string, among those the program reads
    std::vector<std::string> warnings;  // one line each, naming the record or the definition
};

// Checks the text of a user definitions file:
// - every record must hold <ID>, <Desc>, <WindowDef> and <def> in that order, each with its end tag:
//   the program's reader takes a value up to the next end tag of its name wherever that is, so a
//   record without one is read into the records after it (or they are lost), and a record without
//   <ID> is skipped; records beyond the user slots are not read at all;
// - the first window condition is compared with the window's title (or running applications) in
//   upper case, exactly as written: one holding lower-case letters never matches;
// - a key string that types other than it seems to say ("{entr}" types "e");
// - what would have a downloaded definition refused because it reaches beyond the application it
//   names (user_definition_warnings.h): a window definition that holds for a window naming no
//   application, keys that leave or close the application.
UserDefinitionsCheck CheckUserDefinitions(std::string_view text);

}  // namespace kestro::tool
