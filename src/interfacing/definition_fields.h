#pragma once
// A definition string read field by field: the descriptions of the two paste buttons, the speed
// (time base and means), the start and end keys of each button, the options, and then groups of
// four fields (send flag, field name, keys after, keys before), one group per address field.
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The fields of a definition string as the playback reads them.
struct DefinitionFields {
    struct Group {
        std::string sendFlag, fieldName, keysAfter, keysBefore;
    };
    std::string appDescription, secondButtonDescription;
    int speed = 0;  // after mapping the editor's codes 1-4
    std::string startKeys1, endKeys1, startKeys2, endKeys2;
    std::string options;
    std::string pair8a, pair8b, pair9a, pair9b;  // fields 8 and 9, each split at "|"
    std::string field10, field11;
    std::vector<Group> groups;
};

// Reads a definition string field by field (missing fields are empty) and maps the speed code.
DefinitionFields ReadDefinitionFields(std::string_view definition);
// The speed value the playback works with: 1 -> 21, 2 -> 61, 3 -> 22, 4 -> 62, others unchanged.
int MapSpeedCode(int code);
// True for the speed values of the text means (0 paste in one field, 5 console paste, 7 clipboard
// for the user): their groups' key strings go into the text, where they press no keys.
bool GroupKeysAreText(int speed);

}  // namespace kestro
