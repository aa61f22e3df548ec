#pragma once
// The definitions editor: where a user makes a definition for an application the downloaded set
// doesn't know. It shows the window information of the application of the last activation (any
// of its texts can be copied into a condition), lists the twenty user slots and the downloaded
// definitions, and edits one user slot as a form (user_definition_form.h). A downloaded definition
// can be copied into a user slot; a user slot can be saved (the user file is replaced in one step
// and the slot marked for sending to the server), deleted, sent, and tried out: Test shows what the
// playback would send for the test address. The dialog only renders this state and writes the
// user's typing into its form.
#include <array>
#include <string>
#include <vector>

#include "common/services.h"
#include "common/window_information.h"
#include "interfacing/interface_defs.h"
#include "interfacing/user_definition_form.h"
#include "server/program_identity.h"

namespace kestro {

// The texts of the window information a condition can take.
enum class InformationText { Title, ChildTitle, ChildText, FirstWindowText, RunningApps };

// The program options the editor owns: every address field typed in upper case (the marker file
// AllUPPERCase.flg), the address boxes upper-cased one by one (company, lines, town, county,
// country), and the country names the address boxes are given.
struct ProgramOptions {
    bool allUpperCase = false;
    std::array<bool, 5> upperCaseBoxes{};
    std::string countryUk, countryUs;
};

// The labels of the upper-cased boxes, in their order.
inline constexpr const char* kUpperCaseBoxLabels[5] = {"Company", "Address lines", "Town", "County", "Country"};

struct DefinitionsEditorState {
    WindowInformation info;  // of the application of the last activation
    // The rows of the slot list: the user slots ("1: User Defined 1" ...), then the downloaded
    // definitions in use; slotOf gives each row's slot.
    std::vector<std::string> rows;
    std::vector<int> slotOf;
    int slot = 0;              // the slot shown
    bool editable = true;      // a user slot: the form can be changed and saved
    UserDefinitionForm form;   // the slot's definition; the dialog writes the user's changes here
    std::string message;       // what the last operation did or why it was refused
    std::vector<std::string> testLines;  // what Test showed
    ProgramOptions options;  // the dialog writes the user's changes here
};

class DefinitionsEditor {
public:
    DefinitionsEditor(InterfaceDefClass& definitions, ProgramIdentityClass& identity, Services& services);

    // Opens on the window information of the last activation, with the first user slot shown.
    // message says which user slots a damaged UserDefinitions.xml held unreadable.
    void Open(const WindowInformation& info);
    bool IsOpen() const { return open_; }
    void Close() { open_ = false; }

    const DefinitionsEditorState& State() const { return state_; }
    // The form the dialog writes into.
    UserDefinitionForm& Form() { return state_.form; }
    ProgramOptions& Options() { return state_.options; }

    // Shows a slot (its form as stored); changes not saved are dropped.
    void Select(int slot);
    // Copies the text of the window information into condition 0 (the first), 1 or 2.
    void CopyInformation(InformationText which, int condition);
    // Copies the shown slot's definition (a downloaded one, usually) into the user slot and shows it
    // there, not yet saved.
    bool CopyToUserSlot(int userSlot);
    // Stores the form in its user slot and writes the user file; the slot is marked for sending.
    // False, with the reason in message, when the form can't be stored.
    bool Save();
    // Empties the shown user slot and writes the user file.
    bool Delete();
    // Uploads the shown user slot when it is marked for sending (with the window texts of the
    // activation).
    bool Send(const DefinitionUploader& upload);
    // What the playback of the form would send for the test address, first paste button then the
    // second when it has one, with warnings for key strings that type other than they seem to say.
    void Test();
    // Stores the program options: ProgramIdentity.xml and the all-upper-case marker file.
    bool SaveOptions();
    // A new activation while the editor is open: pending changes of a user slot that can be stored
    // are saved, and the editor shows the new window information.
    void SaveAndRefresh(const WindowInformation& info);

private:
    void ListRows();
    std::string UnreadableUserSlots() const;

    InterfaceDefClass& definitions_;
    ProgramIdentityClass& identity_;
    Services& services_;
    DefinitionsEditorState state_;
    UserDefinitionForm stored_;  // the shown slot's form as stored, to tell pending changes
    bool open_ = false;
};

}  // namespace kestro
