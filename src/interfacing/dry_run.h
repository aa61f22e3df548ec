#pragma once
// What the playback of a definition would send for an address, without sending anything: one line
// per action as the playback recorder writes them, then why it stopped (when it did) and what it
// leaves on the clipboard. kestro-tool's play --dry-run prints it; the definitions editor's Test
// button shows it.
#include <string>
#include <vector>

#include "interfacing/playback.h"

namespace kestro {

struct DryRun {
    std::vector<std::string> actions;  // "keys ...", "clipboard ...", "click x y", "pause ms" ...
    std::string stopped;               // why the playback stopped early; empty when it did not
};

DryRun DryRunDefinition(const std::string& definition, int pasteButton, const PlaybackAddress& address,
                        const PlaybackWindow& window = {});

}  // namespace kestro
