/*
 * Keeps the definitions dialog's state and carries out its buttons. Open resets the state, lists
 * the slots, shows slot 0 and loads the program options from identity_. Each operation works on
 * state_.form and leaves its result in state_.message. Every Select copies the shown slot's stored
 * form into stored_, which is how SaveAndRefresh tells pending edits apart. Save and Delete write
 * through definitions_, then relist the rows and reselect the same slot, so the list and the form
 * show what is now stored.
 */
#include "shell/definitions_editor.h"

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/text_case.h"
#include "common/user_files.h"
#include "delivery/test_records.h"
#include "interfacing/definition_key_warnings.h"
#include "interfacing/dry_run.h"
#include "lookup/test_data.h"

namespace kestro {

namespace {

// The order is the one DefinitionTexts takes: description, window definition, definition.
DefinitionTexts TextsOfSlot(const InterfaceDefClass& d, int slot) {
    return {d.GetDecription(slot), d.GetWindowDef(slot), d.GetDef(slot)};
}

// Compares texts rather than forms, so two forms that produce the same three texts count as
// unchanged.
bool SameTexts(const DefinitionTexts& a, const DefinitionTexts& b) {
    return a.desc == b.desc && a.windowDef == b.windowDef && a.def == b.def;
}

// A new definition starts from the fields the default types, each followed by Enter, a key at a time.
UserDefinitionForm NewForm(const std::string& description) {
    UserDefinitionForm form = FormOfDefinition({description, "", kDefaultDefinition});
    // Set after FormOfDefinition, so it overrides whatever speed that form would carry.
    form.speed = "Each Key";
    return form;
}

UserDefinitionForm FormOfSlot(const InterfaceDefClass& d, int slot) {
    const DefinitionTexts texts = TextsOfSlot(d, slot);
    // A slot without definition text, such as an emptied user slot, gets a new form that keeps the
    // slot's description.
    return texts.def.empty() ? NewForm(texts.desc) : FormOfDefinition(texts);
}

PlaybackAddress TestAddress() {
    AddressRecord record;
    // Record 0 is filled from the first test search row; the fields are then handed over in
    // PlaybackAddress order.
    FillUkTestRecord(record, 0, TestSearchRows().front());
    return {record.organisation, record.line1,    record.line2,   record.line3,
            record.town,         record.county,   record.postcode, record.country};
}

}  // namespace

DefinitionsEditor::DefinitionsEditor(InterfaceDefClass& definitions, ProgramIdentityClass& identity,
                                     Services& services)
    : definitions_(definitions), identity_(identity), services_(services) {}

void DefinitionsEditor::Open(const WindowInformation& info) {
    open_ = true;
    // The whole state is replaced so that an earlier session's form, message and test lines don't
    // carry over.
    state_ = DefinitionsEditorState{};
    state_.info = info;
    ListRows();
    Select(0);
    // Must follow Select(0), because Select clears the message.
    state_.message = UnreadableUserSlots();
    ProgramOptions& o = state_.options;
    o.allUpperCase = identity_.IsAllUPPERCase();
    const std::string* caps[5] = {&identity_.CAP0, &identity_.CAP1, &identity_.CAP2, &identity_.CAP3, &identity_.CAP4};
    // A box is ticked only when its CAP text is exactly "1"; SaveOptions writes "1" or an empty
    // text, so the two round-trip.
    for (std::size_t i = 0; i < 5; ++i) o.upperCaseBoxes[i] = *caps[i] == "1";
    o.countryUk = identity_.Country_UK;
    o.countryUs = identity_.Country_US;
}

bool DefinitionsEditor::SaveOptions() {
    const ProgramOptions& o = state_.options;
    std::string* caps[5] = {&identity_.CAP0, &identity_.CAP1, &identity_.CAP2, &identity_.CAP3, &identity_.CAP4};
    for (std::size_t i = 0; i < 5; ++i) *caps[i] = o.upperCaseBoxes[i] ? "1" : "";
    identity_.Country_UK = o.countryUk;
    identity_.Country_US = o.countryUs;
    // The && short-circuits, so when the country names can't be written the all-upper-case setting
    // isn't saved either.
    const bool saved = identity_.SaveCountryNames() && identity_.SaveAllUPPERCase(o.allUpperCase);
    state_.message = saved ? "Options saved."
                           : std::string("Could not write the options: a country name may not hold \"<\" or \">\".");
    return saved;
}

void DefinitionsEditor::ListRows() {
    state_.rows.clear();
    state_.slotOf.clear();
    for (int slot = 0; slot < kDefinitionSlots; ++slot) {
        // User slots are always listed, even empty ones; downloaded slots are listed only when
        // they have a definition. Row numbers therefore stop matching slot numbers after a gap,
        // which is why slotOf exists.
        if (slot >= kUserSlots && definitions_.GetDef(slot).empty()) continue;
        const std::string desc = definitions_.GetDecription(slot);
        // User rows are numbered from 1: slot 0 gives "1: User Defined 1".
        state_.rows.push_back(slot < kUserSlots ? std::to_string(slot + 1) + ": " + desc : desc);
        state_.slotOf.push_back(slot);
    }
}

std::string DefinitionsEditor::UnreadableUserSlots() const {
    const std::string path = UserFilePath(services_.state, kUserDefinitionsFileName);
    // Reads the file from disk, apart from definitions_. A missing file is not damage and gives no
    // message.
    if (!FileExists(services_.files, path)) return {};
    const auto bytes = services_.files.ReadAll(path);
    const std::vector<DefinitionRecord> records =
        ReadDefinitionRecords(DecodeExternalText(bytes.value_or("")), kUserSlots);
    std::vector<int> unreadable;
    for (int slot = 0; slot < kUserSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        // A slot counts as unreadable when it has no record, or when its record's id isn't the
        // slot number as text. For example, if only two records are read, slots 3 to 20 are
        // reported.
        if (i >= records.size() || records[i].id != std::to_string(slot)) unreadable.push_back(slot + 1);
    }
    if (unreadable.empty()) return {};
    std::string list;
    // For {3, 7} this builds "3, 7", and the message reads "user slots 3, 7 could not be read and
    // show ..."; a single slot gives "user slot 3 ... shows".
    for (std::size_t i = 0; i < unreadable.size(); ++i) list += (i ? ", " : "") + std::to_string(unreadable[i]);
    return std::string(kUserDefinitionsFileName) + " is damaged: user slot" + (unreadable.size() > 1 ? "s " : " ") +
           list + " could not be read and show" + (unreadable.size() > 1 ? "" : "s") + " what was left of it.";
}

void DefinitionsEditor::Select(int slot) {
    // An out-of-range slot changes nothing.
    if (slot < 0 || slot >= kDefinitionSlots) return;
    state_.slot = slot;
    state_.editable = slot < kUserSlots;
    state_.form = FormOfSlot(definitions_, slot);
    stored_ = state_.form;
    state_.message.clear();
    state_.testLines.clear();
}

void DefinitionsEditor::CopyInformation(InformationText which, int condition) {
    const WindowInformation& i = state_.info;
    // The pointer starts at the title, so it points at a text even for a value outside the switch.
    const std::string* text = &i.ForegroundTitle;
    switch (which) {
        case InformationText::Title: text = &i.ForegroundTitle; break;
        case InformationText::ChildTitle: text = &i.ChildTitle; break;
        case InformationText::ChildText: text = &i.ChildText; break;
        case InformationText::FirstWindowText: text = &i.FirstWindowText; break;
        case InformationText::RunningApps: text = &i.RunningApps; break;
    }
    if (condition == 0) {
        state_.form.first.text = *text;
    } else if (condition == 1 || condition == 2) {
        // Conditions 1 and 2 map to further[0] and further[1]; any other number is ignored.
        state_.form.further[static_cast<std::size_t>(condition - 1)].text = *text;
    }
}

bool DefinitionsEditor::CopyToUserSlot(int userSlot) {
    if (userSlot < 0 || userSlot >= kUserSlots) return false;
    // The form is copied before Select, which replaces it with the target slot's stored form.
    // stored_ then holds that stored form, so the copy counts as a pending change that
    // SaveAndRefresh would save.
    UserDefinitionForm copy = state_.form;
    Select(userSlot);
    state_.form = copy;
    state_.message = "Copied into user slot " + std::to_string(userSlot + 1) + ": Save keeps it.";
    return true;
}

bool DefinitionsEditor::Save() {
    if (!state_.editable) {
        state_.message = "Only a user slot can be saved: copy this definition into one first.";
        return false;
    }
    const std::string problem = FormProblem(state_.form);
    if (!problem.empty()) {
        state_.message = problem;
        return false;
    }
    const DefinitionTexts texts = TextsOfForm(state_.form);
    // The texts go into definitions_ before the file is written. If the write fails they stay
    // there in memory, but the slot is not marked for sending and the form is not reloaded.
    definitions_.SaveDefinitions(state_.slot, texts.desc, texts.windowDef, texts.def);
    if (!definitions_.SaveUserDefined()) {
        state_.message = std::string("Could not write ") + kUserDefinitionsFileName + ".";
        return false;
    }
    definitions_.SendToServerFlag(state_.slot);
    // The slot is kept before ListRows. Reselecting reloads the form as stored and resets stored_,
    // so no pending change remains; the message is set afterwards because Select clears it.
    const int slot = state_.slot;
    ListRows();
    Select(slot);
    state_.message = "Saved.";
    return true;
}

bool DefinitionsEditor::Delete() {
    if (!state_.editable) return false;
    // The default description is restored with a 1-based number and both definition texts are
    // emptied, so FormOfSlot then gives a new form.
    const std::string empty = "User Defined " + std::to_string(state_.slot + 1);
    definitions_.SaveDefinitions(state_.slot, empty, "", "");
    const bool written = definitions_.SaveUserDefined();
    const int slot = state_.slot;
    // The list is rebuilt even when the write failed, so it shows the emptied slot held in memory.
    ListRows();
    Select(slot);
    state_.message = written ? "Deleted." : std::string("Could not write ") + kUserDefinitionsFileName + ".";
    return written;
}

bool DefinitionsEditor::Send(const DefinitionUploader& upload) {
    if (!state_.editable) return false;
    const bool sent =
        definitions_.SendToServerIfNeedBe(state_.slot, state_.info.ForegroundTitle, state_.info.ChildTitle, upload);
    state_.message = sent ? "Sent to the server." : "Nothing sent: save the definition first.";
    return sent;
}

void DefinitionsEditor::Test() {
    state_.testLines.clear();
    // Uses the form as typed, so unsaved changes can be tried.
    const std::string def = TextsOfForm(state_.form).def;
    const PlaybackAddress address = TestAddress();
    // The second button is run only when button2 has text, and the per-button headers appear only
    // then.
    const int buttons = state_.form.button2.empty() ? 1 : 2;
    for (int button = 1; button <= buttons; ++button) {
        if (buttons > 1) state_.testLines.push_back("button " + std::to_string(button) + ":");
        const DryRun run = DryRunDefinition(def, button, address);
        for (const std::string& a : run.actions) state_.testLines.push_back(a);
        if (!run.stopped.empty()) state_.testLines.push_back("stopped: " + run.stopped);
    }
    // Warnings come once, after both runs, because they depend on the definition alone.
    for (const std::string& w : DefinitionKeyWarnings(def)) state_.testLines.push_back("warning: " + w);
}

void DefinitionsEditor::SaveAndRefresh(const WindowInformation& info) {
    if (!open_) return;
    // Changes are saved only in a user slot, only when the texts differ from the stored ones and
    // the form has no problem. Otherwise they stay in the form while the window information is
    // replaced.
    if (state_.editable && !SameTexts(TextsOfForm(state_.form), TextsOfForm(stored_)) &&
        FormProblem(state_.form).empty()) {
        Save();
    }
    state_.info = info;
}

}  // namespace kestro
