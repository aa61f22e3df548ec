#include "interfacing/dry_run.h"

#include "interfacing/playback_recorder.h"

namespace kestro {

DryRun DryRunDefinition(const std::string& definition, int pasteButton, const PlaybackAddress& address,
                        const PlaybackWindow& window) {
    PlaybackRecorder recorder;
    PlaybackDesktop desktop = recorder.Desktop();
    const PlaybackResult result = PlayDefinition(definition, pasteButton, address, window, desktop);
    DryRun run;
    if (result.stopped != PlaybackStop::None) run.stopped = PlaybackStopMessage(result.stopped);
    // The means that hands the address to the user: the caller puts the text on the clipboard.
    if (!result.clipboardText.empty()) recorder.SetText(result.clipboardText);
    run.actions = recorder.Actions();
    return run;
}

}  // namespace kestro
