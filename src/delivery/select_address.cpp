/*
 * Turns the choice of a row in the lookup window into a delivered address. SelectAddress takes
 * either the thoroughfare boxes the user typed or the chosen row, and refuses to go on if the user
 * switched windows since the activation. It fills the address boxes from a built-in test record,
 * the server or the local data, and passes them to Deliver, which picks one route: the copy window
 * and clipboard, a CRM link, the ReturnedData hand-over or the definition's playback.
 * LookupWindowState is the shared state: its AddressBoxes carry the address from the fetch to the
 * route, and LastDeliveredRow, Caption and Hourglass are set on the way and put back when a fetch
 * fails. The server's record text travels alongside, so that the command hand-over can read its
 * extra fields.
 */
#include "delivery/select_address.h"

#include "common/logs.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "common/user_files.h"
#include "common/version.h"
#include "delivery/address_case.h"
#include "delivery/returned_data.h"
#include "delivery/test_records.h"
#include "server/request_address.h"

namespace kestro {
namespace {

// Shown only when the server answered but its reply held no record.
constexpr const char* kFetchFailedMessage =
    "The address could not be fetched from the server. Please select it again.";

// Gives the text of the selected list row, or an empty string when SelectedRow is -1 or past the
// end of lstItems; it labels the CurrentStep traces and feeds the UK test record.
std::string RowLine(const LookupWindowState& window) {
    const int row = window.SelectedRow;
    if (row < 0 || static_cast<std::size_t>(row) >= window.lstItems.size()) return {};
    return window.lstItems[static_cast<std::size_t>(row)];
}

// The thoroughfare frame's boxes written into the address lines.
void TakeThoroughfareEntry(LookupWindowState& window) {
    AddressRecord& a = window.AddressBoxes;
    // Trimmed as a whole so that a blank number leaves no leading space: number "" and street
    // "High St" give "High St".
    const std::string numberStreet(
        TrimBlanks(window.ThoroughfareNumber + " " + window.ThoroughfareStreet));
    const bool numberOrStreet =
        !TrimBlanks(window.ThoroughfareNumber).empty() || !TrimBlanks(window.ThoroughfareStreet).empty();
    if (window.ThoroughfareBuilding.empty()) {
        if (numberOrStreet) a.line1 = numberStreet;
    } else if (numberOrStreet) {
        a.line3 = a.line2;
        a.line1 = window.ThoroughfareBuilding;
        a.line2 = numberStreet;
    } else {
        a.line1 = window.ThoroughfareBuilding;
    }
}

// The guard applies to the keystroke and clipboard targets; the clipboard mode, GoldMine, the
// command hand-over and Vista are exempt.
bool WindowsSwitched(SelectionServices& s) {
    // A developer machine (DevMachineFlag) is exempt as well. Otherwise any difference between the
    // upper-cased list of running applications now and the list stored at activation counts as a
    // switch; with no runningApps function, the current list is taken as empty.
    const ProgramState& state = s.services.state;
    const std::string& definition = s.definitions.CurrentDefinition;
    if (state.DevMachineFlag || s.options.UseClipboard == "1" || definition == "GOLDMINE_DDE" ||
        definition == "COMOBJECT" || state.VistaFlag) {
        return false;
    }
    return UpperCaseText(s.runningApps ? s.runningApps() : std::string()) != s.activation.RunningAppsAtActivation;
}

// Empties every field but keeps the id, so the boxes still name the record that was asked for.
void ClearAddressBoxes(AddressRecord& a) {
    const std::string id = a.id;
    a = AddressRecord{};
    a.id = id;
}

// The record from the server into the address boxes; false (boxes emptied) when none came.
bool FetchFromServer(SelectionServices& s, LookupWindowState& window, const std::string& recordId, bool us,
                     std::string& recordText) {
    Services& services = s.services;
    ProgramState& state = services.state;
    const std::string line = RowLine(window);
    state.CurrentStep = "SelectAddress : 2 " + line;
    RecordRequest request;
    // The request carries the account, user, definition number, program version, host tag and
    // extra-data flag along with the record id; RecordRequestAddress turns it into the address
    // fetched below.
    request.base = s.addresses.BaseAddress();
    request.accountNumber = s.identity.COID;
    request.password = s.identity.CO_Password;
    request.userName = services.system.UserName();
    request.applicationNumber = s.definitions.CurrentDefID;
    request.programVersion = ProgramVersionNumber(state.Version);
    request.hostTag = s.activation.HostTag;
    request.extraData = s.activation.ExtraDataFlag;
    request.recordId = recordId;
    const std::string address = RecordRequestAddress(request);
    // The address holds the account password, so only its masked form goes to the debug log.
    WriteDebugLog(services, "SelectAddress:step12 get from server", MaskPasswords(address));
    state.CurrentStep = "SelectAddress : 3 Get data from web " + line;

    // A failed fetch delivers nothing: the boxes are emptied so that no earlier address can go out
    // in place of the one chosen.
    const std::optional<std::string> reply = s.fetcher.Fetch(address);
    // A fetch with no reply and a reply from which RecordText extracts no record both end here as
    // no record.
    const std::optional<std::string> record = reply ? RecordText(*reply) : std::nullopt;
    if (!record) {
        ClearAddressBoxes(window.AddressBoxes);
        if (reply) {
            WriteErrorLog(services, "SelectAddress: reply without a record");
            s.ui.ShowTopMessage(kFetchFailedMessage, state.ProgramTitle);
        }
        return false;
    }
    recordText = *record;
    WriteDebugLog(services, "SelectAddress:step13 reply", recordText);
    RecordReading reading;
    reading.us = us;
    reading.countryFromRecord = s.options.Country_US == "YES";
    reading.countryUK = s.options.Country_UK;
    reading.extraData = s.activation.ExtraDataFlag;
    window.AddressBoxes = ReadRecord(recordText, reading);
    // ReadRecord returns a whole new record, so the id is put back on it afterwards.
    window.AddressBoxes.id = recordId;
    WriteDebugLog(services, "SelectAddress:step14");
    return true;
}

// The record from the local component into the address boxes; false (boxes emptied) when it has none.
bool FetchFromLocalData(SelectionServices& s, LookupWindowState& window) {
    WriteDebugLog(s.services, "SelectAddress:step20");
    LocalRecord record;
    // Without a local source, the default-constructed LocalRecord is what gets tested.
    if (s.local) record = s.local->GetFullAddressRecord(window.SelectedRow);
    if (!record.found) {
        ClearAddressBoxes(window.AddressBoxes);
        s.ui.ShowTopMessage(record.creditsText + "\r\n" + record.errorMessage, "Kestro Postcode Lookup");
        return false;
    }
    WriteDebugLog(s.services, "SelectAddress:step21");
    // The id is saved so that it survives the assignment of the component's record.
    const std::string id = window.AddressBoxes.id;
    window.AddressBoxes = record.address;
    window.AddressBoxes.id = id;
    // The UK country option replaces the record's country unless Country_US is "YES"; the extras
    // are emptied, so this route delivers none.
    if (s.options.Country_US != "YES") window.AddressBoxes.country = s.options.Country_UK;
    for (std::string& extra : window.AddressBoxes.extras) extra.clear();
    return true;
}

// recordText is taken by value because a pending thoroughfare line replaces it; that line is
// cleared, so it serves one hand-over only. Each extra is read from the text by its name in
// kAddressRecordExtraNames when the activation asked for extra data, and is left empty otherwise.
void HandOverToCommand(SelectionServices& s, LookupWindowState& window, std::string recordText) {
    if (!window.PendingThoroughfareLine.empty()) {
        recordText = window.PendingThoroughfareLine;
        window.PendingThoroughfareLine.clear();
    }
    AddressRecord a = window.AddressBoxes;
    for (std::size_t i = 0; i < kAddressRecordExtraNames.size(); ++i) {
        a.extras[i] =
            s.activation.ExtraDataFlag ? ElementValue(recordText, kAddressRecordExtraNames[i]) : std::string();
    }
    SaveReturnedData(s.services.registry, ReturnedDataText(a));
}

void PlayBack(SelectionServices& s, LookupWindowState& window, int pasteButton, bool us) {
    Services& services = s.services;
    WriteDebugLog(services, "SelectAddress:step32 Paste");
    // A short pause, then the lookup window is hidden before the playback starts.
    services.clock.Sleep(0.1);
    s.ui.HideMainWindow();
    WriteDebugLog(services, "SelectAddress:step33 Paste");
    const PlaybackOutcome outcome = s.playback.Play(pasteButton, window.AddressBoxes, us, s.options.IsAllUPPERCase());

    // After the playback the clipboard is rebuilt in this order of preference: the full address
    // text the playback left, else the company name alone (with a notice unless noClipboardOffer
    // is set), else the user's whole saved clipboard, else its saved text.
    s.clipboard.Clear();
    if (!outcome.clipboardText.empty()) {
        s.clipboard.SetText(outcome.clipboardText);
        s.ui.ShowClipboardNotice({"Address is on the clipboard:" + outcome.clipboardCompany,
                                  "Use Ctrl+V to Paste into Address field"});
    } else if (!outcome.clipboardCompany.empty()) {
        s.clipboard.SetText(outcome.clipboardCompany);
        if (!outcome.noClipboardOffer) {
            s.ui.ShowClipboardNotice({"Company name is on the clipboard:" + outcome.clipboardCompany,
                                      "Use Ctrl+V to Paste into Company field"});
        }
    } else if (s.activation.ClipboardContentAtActivation) {
        // The user's clipboard comes back whole: every format it held, not its text alone.
        s.clipboard.SetContent(*s.activation.ClipboardContentAtActivation);
    } else {
        s.clipboard.SetText(s.activation.ClipboardAtActivation);
    }
    // The stop message and the receipt message are shown separately; the receipt message also goes
    // to the error log.
    if (!outcome.stoppedMessage.empty()) s.ui.ShowTopMessage(outcome.stoppedMessage, services.state.ProgramTitle);
    if (!outcome.receiptMessage.empty()) {
        WriteErrorLog(services, outcome.receiptMessage);
        s.ui.ShowTopMessage(outcome.receiptMessage, services.state.ProgramTitle);
    }
    // SendToServerIfNeedBe is called only for definition numbers below 19 and only outside
    // local-data mode.
    if (s.definitions.CurrentDefID < 19 && !services.state.LocalDataMode) {
        s.playback.SendToServerIfNeedBe(s.definitions.CurrentDefID);
    }
}

// A control character in a value from the server or the local data would be pressed as a key
// (Ctrl+A, Ctrl+X, Enter) in the user's application, or break a line of the clipboard text: every
// route gets it as a blank.
void BlankControlCharacters(AddressRecord& a) {
    // Only the eight visible fields are scanned; the id and the extras are left as they are. Bytes
    // of 128 and above, such as UTF-8 sequences, pass unchanged, while "Flat 1\r\n" becomes "Flat
    // 1" followed by two blanks.
    for (std::string* field : {&a.organisation, &a.line1, &a.line2, &a.line3, &a.town, &a.county, &a.postcode,
                               &a.country}) {
        for (char& c : *field) {
            if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
        }
    }
}

void Deliver(SelectionServices& s, LookupWindowState& window, int pasteButton, bool us,
             const std::string& recordText) {
    Services& services = s.services;
    // Runs before the route is chosen, so every route, the test records included, gets the blanked
    // fields.
    BlankControlCharacters(window.AddressBoxes);
    // Keys and DDE messages sent to an application run as administrator are dropped by the system:
    // its address goes the clipboard's way, as the caption said. A command's caller gets its answer
    // as usual.
    const bool elevatedTarget = s.activation.TargetElevated && s.definitions.CurrentDefinition != "COMOBJECT";
    // The clipboard way fills the copy window from the clipboard template in the defaulted folder
    // and puts the window's text on a cleared clipboard.
    if (s.options.UseClipboard == "1" || elevatedTarget) {
        WriteDebugLog(services, elevatedTarget ? "SelectAddress:step31 clipboard for an elevated application"
                                               : "SelectAddress:step31 user clipboard");
        const CopyWindowState copy =
            ShowCopyWindow(services.files, DefaultedFolder(services.files, services.state, kClipboardTemplateFile),
                           window.AddressBoxes);
        s.ui.ShowCopyWindow(copy);
        s.clipboard.Clear();
        s.clipboard.SetText(copy.Text);
    } else {
        WriteDebugLog(services, "SelectAddress:step32");
        const std::string& definition = s.definitions.CurrentDefinition;
        // Otherwise the definition name chooses the route; every name not listed here goes to the
        // playback.
        if (definition == "MAXIMISER_DDE") {
            WriteDebugLog(services, "SelectAddress:step31 MAXIMISER_DDE");
            s.crm.SendToMaximiser(window.AddressBoxes, pasteButton);
        } else if (definition == "GOLDMINE_DDE") {
            WriteDebugLog(services, "SelectAddress:step31 GOLDMINE_DDE");
            s.crm.SendToGoldmine(window.AddressBoxes, pasteButton);
        } else if (definition == "ACT_DDE") {
            WriteDebugLog(services, "SelectAddress:step31 ACT DDE");
            s.crm.SendToACT(window.AddressBoxes, pasteButton);
        } else if (definition == "COMOBJECT") {
            WriteDebugLog(services, "SelectAddress:step31 COMOBJECT");
            HandOverToCommand(s, window, recordText);
        } else {
            PlayBack(s, window, pasteButton, us);
        }
    }
    // Reached on every route, so the advanced search is reset and the stopwatch logged whichever
    // way the address went.
    s.ui.ResetAdvancedSearch();
    WriteStopWatchLog(services, "Select Address and pasted");
}

}  // namespace

std::string SwitchedWindowsMessage() {
    return "You seem to have switched between windows since you opened the Postcode Lookup window."
           "It is important that you do not do this while performing a Postcode lookup, since the Lookup "
           "program will not put the data in the correct application.\r\n\r\nNo credits will be used.\r\n\r\n"
           "Please switch to application again and perform search again from Address Line 1!";
}

// Returns as soon as a guard stops the selection: WindowSwitched before anything is fetched,
// SameRow or NoRecord when the row was delivered already or none is chosen, and NoRecord when the
// fetch fails. Otherwise the address goes out and Delivered is returned.
SelectionResult SelectAddress(SelectionServices& s, LookupWindowState& window, int pasteButton,
                              const std::string& recordId) {
    Services& services = s.services;
    ProgramState& state = services.state;
    WriteDebugLog(services, "SelectAddress:step1", recordId);
    const bool calledWithId = !recordId.empty();
    bool us = false;

    // Typed thoroughfare boxes go out as they are, with no fetch, no test record and no repeat
    // check; their case is switched here instead of after a fetch.
    const bool thoroughfareEntry = window.ThoroughfareFrameVisible;
    if (thoroughfareEntry) {
        TakeThoroughfareEntry(window);
        SwitchCase(s.options, window.AddressBoxes);
    }
    WriteDebugLog(services, "SelectAddress:step2");

    // Checked before any fetch, so a switch costs no request; the window is hidden and the tips
    // are ended before the message appears.
    if (WindowsSwitched(s)) {
        s.ui.HideMeNow(true);
        WriteStopWatchLog(services, "Select Address and pasted");
        s.ui.EndTips();
        s.ui.ShowTopMessage(SwitchedWindowsMessage(), state.ProgramTitle);
        return SelectionResult::WindowSwitched;
    }
    WriteDebugLog(services, "SelectAddress:step3");

    std::string recordText;
    if (!thoroughfareEntry) {
        WriteDebugLog(services, "SelectAddress:step4");
        // An input label containing "POST" means a UK postcode search; anything else means a ZIP
        // search, with us set. The test prefixes are compared after upper-casing, so "zz99 1aa"
        // also gives the built-in list.
        if (UpperAscii(window.InputLabel).find("POST") != std::string::npos) {
            window.AddressBoxes.country = s.options.Country_UK;
            WriteDebugLog(services, "SelectAddress:step5");
            if (UpperAscii(FirstChars(window.txtFind, 4)) == "ZZ99") {
                FillUkTestRecord(window.AddressBoxes, window.SelectedRow, RowLine(window));
                // recordText is still empty here, so a test record goes out with no server record
                // behind it.
                Deliver(s, window, pasteButton, us, recordText);
                return SelectionResult::Delivered;
            }
        } else {
            window.AddressBoxes.country = s.options.Country_US;
            us = true;
            if (UpperAscii(FirstChars(window.txtFind, 5)) == "99999") {
                FillUsTestRecord(window.AddressBoxes, window.SelectedRow);
                Deliver(s, window, pasteButton, us, recordText);
                return SelectionResult::Delivered;
            }
        }

        WriteDebugLog(services, "SelectAddress:step10", s.definitions.AppDescription);
        const std::string oldCaption = window.Caption;
        // Button 1 names AppDescription; any other value, the advanced search's 0 included, names
        // SecondButtonDescription.
        window.Caption = "Pasting information into " +
                         (pasteButton == 1 ? s.definitions.AppDescription : s.definitions.SecondButtonDescription) +
                         " please wait";
        state.CurrentStep = "SelectAddress : 1 " + RowLine(window);
        // A row already delivered (or no row at all) leaves everything as it was.
        if (!calledWithId && (window.SelectedRow == window.LastDeliveredRow || window.SelectedRow < 0)) {
            window.Caption = oldCaption;
            return window.SelectedRow < 0 ? SelectionResult::NoRecord : SelectionResult::SameRow;
        }
        // The previous value is kept so that a failed fetch can restore it, letting the user
        // choose the row again.
        const int lastDelivered = window.LastDeliveredRow;
        window.LastDeliveredRow = window.SelectedRow;

        window.Hourglass = true;
        WriteDebugLog(services, "SelectAddress:step11", s.definitions.AppDescription);
        const std::string id =
            calledWithId ? recordId : std::string(window.RecordIds.At(static_cast<std::size_t>(window.SelectedRow)));
        // LocalDataMode chooses the source; either one fills AddressBoxes, or empties them and
        // returns false.
        const bool fetched = state.LocalDataMode ? FetchFromLocalData(s, window)
                                                 : FetchFromServer(s, window, id, us, recordText);
        if (!fetched) {
            // The window stays up with its list, so that the user can choose the row again.
            window.Hourglass = false;
            window.Caption = oldCaption;
            window.LastDeliveredRow = lastDelivered;
            return SelectionResult::NoRecord;
        }
        // The case option is applied to the fetched fields before delivery.
        SwitchCase(s.options, window.AddressBoxes);
    }

    WriteDebugLog(services, "SelectAddress:step30");
    state.CurrentStep = "SelectAddress : 6 User credit " + RowLine(window);
    // Reached by fetched records and typed thoroughfare entries alike; the window is hidden and
    // the hourglass cleared before the route runs.
    s.ui.HideMeNow(false);
    s.ui.EndTips();
    window.Hourglass = false;
    WriteStopWatchLog(services, "Select Address");
    Deliver(s, window, pasteButton, us, recordText);
    return SelectionResult::Delivered;
}

}  // namespace kestro
