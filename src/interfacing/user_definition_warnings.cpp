#include "interfacing/user_definition_warnings.h"

#include "interfacing/definition_fields.h"
#include "interfacing/downloaded_definitions.h"
#include "interfacing/key_sequence.h"
#include "interfacing/key_strings.h"
#include "interfacing/leaving_keys.h"
#include "interfacing/playback.h"

namespace kestro {

std::vector<std::string> UserDefinitionWarnings(std::string_view windowDef, std::string_view def) {
    std::vector<std::string> warnings;
    if (def.empty()) return warnings;
    // The window definition is judged by the windows it holds for only: the count of letters that a
    // download's conditions must hold would call many a sound user condition ("CW_MC=To") a risk.
    const std::string window = NamelessWindowProblem(windowDef);
    if (!window.empty()) warnings.push_back(window);

    const DefinitionFields f = ReadDefinitionFields(def);
    std::vector<const std::string*> keyStrings = {&f.startKeys1, &f.endKeys1, &f.startKeys2, &f.endKeys2};
    if (!GroupKeysAreText(f.speed)) {
        for (const DefinitionFields::Group& g : f.groups) {
            keyStrings.push_back(&g.keysBefore);
            keyStrings.push_back(&g.keysAfter);
        }
    }
    // Counting is cheap whatever the length; only key strings within the playback's limit are
    // parsed, so a definition of any size is read in bounded time.
    int pressesLeft = kPlaybackKeyLimit;
    for (const std::string* keys : keyStrings) {
        const int presses = KeyPressCount(ConvertKeyString(*keys));
        if (presses > pressesLeft) break;  // the playback stops before these keys
        pressesLeft -= presses;
        const std::string problem = LeavingKeysProblem(*keys);
        if (!problem.empty()) warnings.push_back("its key string \"" + *keys + "\" " + problem);
    }
    return warnings;
}

}  // namespace kestro
