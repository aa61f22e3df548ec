#include "delivery/delivery_routes.h"

#include "common/text_case.h"
#include "interfacing/definition_fields.h"

namespace kestro {

namespace {

// Whether the definition types the company name (a group that sends COMPANY).
bool TypesCompany(const std::string& definition) {
    for (const DefinitionFields::Group& g : ReadDefinitionFields(definition).groups) {
        if (!g.sendFlag.empty() && g.sendFlag[0] == '1' && EqualsAsciiNoCase(g.fieldName, "COMPANY")) return true;
    }
    return false;
}

}  // namespace

PlaybackOutcome DefinitionPlayback::Play(int pasteButton, const AddressRecord& a, bool /*us*/, bool allUpperCase) {
    const PlaybackAddress address{a.organisation, a.line1, a.line2, a.line3, a.town, a.county, a.postcode, a.country};
    const PlaybackResult result = definitions_.PlayCommandLine(pasteButton, address, window_, desktop_, allUpperCase);
    PlaybackOutcome outcome;
    outcome.noClipboardOffer = result.noClipboardOffer;
    outcome.clipboardText = result.clipboardText;
    outcome.stoppedMessage = PlaybackStopMessage(result.stopped);
    if (result.mismatch) outcome.receiptMessage = ReceiptMismatchMessage(*result.mismatch);
    // A company name the definition doesn't type is left on the clipboard for the user to paste
    // where the application wants it.
    if (result.stopped == PlaybackStop::None && !TypesCompany(definitions_.CurrentDefinition)) {
        outcome.clipboardCompany = a.organisation;
    }
    return outcome;
}

void DefinitionPlayback::SendToServerIfNeedBe(long definitionId) {
    definitions_.SendToServerIfNeedBe(static_cast<int>(definitionId), activation_.ForegroundTitle,
                                      activation_.FirstWindowText, upload_);
}

}  // namespace kestro
