#include "delivery/delivery_routes.h"

namespace kestro {

PlaybackOutcome DefinitionPlayback::Play(int pasteButton, const AddressRecord& a, bool /*us*/, bool allUpperCase) {
    const PlaybackAddress address{a.organisation, a.line1, a.line2, a.line3, a.town, a.county, a.postcode, a.country};
    const PlaybackResult result = definitions_.PlayCommandLine(pasteButton, address, window_, desktop_, allUpperCase);
    PlaybackOutcome outcome;
    outcome.noClipboardOffer = result.noClipboardOffer;
    outcome.clipboardText = result.clipboardText;
    outcome.stoppedMessage = PlaybackStopMessage(result.stopped);
    return outcome;
}

void DefinitionPlayback::SendToServerIfNeedBe(long definitionId) {
    definitions_.SendToServerIfNeedBe(static_cast<int>(definitionId), activation_.ForegroundTitle,
                                      activation_.FirstWindowText, upload_);
}

}  // namespace kestro
