#include "interfacing/definition_key_warnings.h"

#include <algorithm>

#include "interfacing/key_sequence.h"
#include "interfacing/playback.h"
#include "interfacing/playback_recorder.h"

namespace kestro {

// Plays the definition for both buttons on a recorded desktop whose sendKeys only collects
// warnings and returns true, so the playback goes on. A warning text already collected, from
// either button, is not added again.
std::vector<std::string> DefinitionKeyWarnings(const std::string& definition) {
    const PlaybackAddress full{"x", "x", "x", "x", "x", "x", "x", "x"};
    std::vector<std::string> warnings;
    for (int button = 1; button <= 2; ++button) {
        PlaybackRecorder recorder;
        PlaybackDesktop desktop = recorder.Desktop();
        desktop.sendKeys = [&](const std::string& keys) {
            for (const std::string& w : KeySequenceWarnings(keys)) {
                const std::string text = "in the keys \"" + keys + "\": " + w;
                if (std::find(warnings.begin(), warnings.end(), text) == warnings.end()) warnings.push_back(text);
            }
            return true;
        };
        PlayDefinition(definition, button, full, PlaybackWindow{}, desktop);
    }
    return warnings;
}

}  // namespace kestro
