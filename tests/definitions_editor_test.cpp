// The definitions editor: key strings and conditions as the user sees them and as the file stores
// them, the keys a user definition may not press, and the editor's state through a whole edit.
#include <gtest/gtest.h>

#include "fixtures/fake_services.h"
#include "interfacing/editor_keys.h"
#include "interfacing/leaving_keys.h"
#include "interfacing/user_definition_form.h"
#include "shell/definitions_editor.h"

namespace kestro {
namespace {

// The session reads this user file back to see what Save wrote, and writes it damaged for the
// recovery test.
const char* const kUserPath = "C:\\Kestro\\UserDefinitions.xml";
// The fixture writes this downloaded set, one definition with ID 101, before Init reads it.
const char* const kDefsPath = "C:\\Kestro\\Definitions.xml";

// In storage, "+", "^" and "%" are Shift, Ctrl and Alt. The editor shows them as {shift}, {ctrl}
// and {alt}. A sign inside braces, such as {+}, is a key of its own and is left as it is.
TEST(EditorKeys, ModifiersShowAsNamesAndAreStoredAsSigns) {
    struct Case {
        const char* name;
        std::string stored, shown;
    } cases[] = {
        {"shift", "{home}+{end}{del}", "{home}{shift}{end}{del}"},
        {"ctrl and alt", "^a%f", "{ctrl}a{alt}f"},
        {"braced signs are keys, not modifiers", "{+}{^}{%}", "{+}{^}{%}"},
        {"a closing brace key", "{}}+x", "{}}{shift}x"},
        {"nothing to change", "{tab}{enter}", "{tab}{enter}"},
        {"an unclosed brace stays", "a{tab", "a{tab"},
    };
    // Each case is checked in both directions, so every stored form must survive the trip through
    // the editor unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeysForEditor(c.stored), c.shown);
        EXPECT_EQ(KeysForStorage(c.shown), c.stored);
    }
    // Storage accepts modifier names in any case and writes them as signs in their order:
    // {SHIFT}{Ctrl} becomes "+^".
    EXPECT_EQ(KeysForStorage("{SHIFT}{Ctrl}x"), "+^x");  // names in any case
    // Definition fields are separated by commas, so a literal comma is stored as {comma}.
    EXPECT_EQ(KeysForStorage("a,b"), "a{comma}b");         // a comma would end the field
}

// LeavingKeysProblem returns the reason a key string is refused, or an empty string. F4 without a
// modifier, as in "^a{tab}{F4}", and an Alt shortcut such as "%f" are allowed here.
TEST(LeavingKeys, KeysThatLeaveOrCloseTheApplicationAreNamed) {
    struct Case {
        const char* keys;
        std::string problem;  // empty: allowed
    } cases[] = {
        {"%{F4}", "presses Alt+F4, which would close the application"},
        {"^{F4}", "presses Ctrl+F4, which would close the application"},
        {"%{TAB}", "presses Alt+Tab, which would leave the application"},
        {"^{ESC}", "presses Ctrl+Esc, which would leave the application"},
        {"%{ESC}", "presses Alt+Esc, which would leave the application"},
        {"% ", "presses Alt+Space, which opens the window menu"},
        {"^%{DEL}", "presses Ctrl+Alt+Delete, which would leave the application"},
        {"{home}+{end}{del}", ""},
        {"^a{tab}{F4}", ""},
        {"+{tab}%f", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LeavingKeysProblem(c.keys), c.problem) << c.keys;
}

// FormOfDefinition and TextsOfForm must give back the description, the window definition and the
// definition string byte for byte, including a keyword definition and an empty window definition.
TEST(UserDefinitionForm, ReadsAndWritesTheStoredTextsUnchanged) {
    const DefinitionTexts cases[] = {
        {"Notepad", "+UNTITLED - NOTEPAD,CW_MC=EDIT", "Paste,Paste 2,1,{home},,,,C,,,,,1,POSTCODE,{enter},,1,LINE1,+{tab},,"},
        {"Default", "", ",,30,,,,,,,,,,1,COMPANY,{enter},,1,LINE1,{enter},,1,LINE2,{enter},,"},
        {"GoldMine", "=GOLDMINE,FC_TEXT=CONTACT,WN_MC=GM,FC_NOT_MC=X", "GOLDMINE_DDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const DefinitionTexts back = TextsOfForm(FormOfDefinition(c));
        EXPECT_EQ(back.desc, c.desc);
        EXPECT_EQ(back.windowDef, c.windowDef);
        EXPECT_EQ(back.def, c.def);
    }
    // From the Notepad case: the "+" operator shows as "A:Application title contains" and CW_MC as
    // the "C:" label. A speed of "1" shows as "Each Key", and the second field's stored "+{tab}"
    // shows with the modifier named.
    const UserDefinitionForm f = FormOfDefinition(cases[0]);
    EXPECT_EQ(f.first.label, "A:Application title contains");
    EXPECT_EQ(f.further[0].label, "C:Focus Child Window Title must contain");
    EXPECT_EQ(f.speed, "Each Key");
    EXPECT_EQ(f.fields[1].keysAfter, "{shift}{tab}");
    // In the GoldMine case, FC_NOT_MC=X is the only condition that lands in moreConditions.
    EXPECT_EQ(FormOfDefinition(cases[2]).moreConditions, std::vector<std::string>{"FC_NOT_MC=X"});
}

// Lines end at "\r\n" or "\n" and blank lines are dropped. Each line reads field | keys after |
// keys before, and a missing column is empty. Field names are trimmed and upper-cased, and a
// leading "-" clears `send`.
TEST(UserDefinitionForm, FieldRowsAreEditedAsLinesOfText) {
    const std::vector<FieldRow> rows = FieldRowsOfText(" postcode | {enter}\r\n\r\n-COUNTRY|{tab}| {home}\nline1 |");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].field, "POSTCODE");
    EXPECT_EQ(rows[0].keysAfter, "{enter}");
    EXPECT_FALSE(rows[1].send);
    EXPECT_EQ(rows[1].field, "COUNTRY");
    EXPECT_EQ(rows[1].keysBefore, "{home}");
    EXPECT_EQ(rows[2].keysAfter, "");
    // Written back, each row ends in "\r\n". The keys-before column appears only when it holds
    // text, which is why LINE1 ends in "| " with nothing after it.
    EXPECT_EQ(FieldRowsText(rows), "POSTCODE | {enter}\r\n-COUNTRY | {tab} | {home}\r\nLINE1 | \r\n");
}

// Each case copies the good form and changes one thing, so the problem returned belongs to that
// change alone.
TEST(UserDefinitionForm, ProblemsThatKeepAFormFromBeingStored) {
    UserDefinitionForm good = FormOfDefinition({"Mine", "+MY APP", ",,1,,,,,,,,,,1,LINE1,{tab},,"});
    ASSERT_EQ(FormProblem(good), "");
    struct Case {
        const char* name;
        std::function<void(UserDefinitionForm&)> change;
        std::string problem;
    } cases[] = {
        {"comma in a condition", [](UserDefinitionForm& f) { f.first.text = "A,B"; },
         "The first condition can't hold a comma."},
        {"file tag in the description", [](UserDefinitionForm& f) { f.description = "x</Desc>"; },
         "No text may hold </Desc>."},
        {"first condition too short", [](UserDefinitionForm& f) { f.first.text = "M"; },
         "The first condition needs a text of two characters or more: without it the definition is never "
         "chosen."},
        {"no test chosen", [](UserDefinitionForm& f) { f.first.label.clear(); }, "Choose what the first condition tests."},
        {"keys that close the application", [](UserDefinitionForm& f) { f.fields[0].keysAfter = "{alt}{F4}"; },
         "The keys \"{alt}{F4}\" of LINE1 presses Alt+F4, which would close the application."},
    };
    for (const auto& c : cases) {
        UserDefinitionForm f = good;
        c.change(f);
        EXPECT_EQ(FormProblem(f), c.problem) << c.name;
    }
}

// Definitions.xml holds a single downloaded definition for Word, and Init reads it before each
// test. The Notepad window keeps its mixed case, as the editor receives it.
class DefinitionsEditorSession : public ::testing::Test, protected FakeServices {
protected:
    DefinitionsEditorSession() {
        state.InstallPath = "C:\\Kestro";
        files.Put(kDefsPath, "<DefinitionsVersion>2</DefinitionsVersion><LastUpdated>x</LastUpdated><DefData>"
                             "<ID>101</ID><Desc>Word</Desc><WindowDef>+WORD</WindowDef>"
                             "<def>Word,,20,,,,,,,,,,1,LINE1,{enter},,</def></DefData>");
        defs.Init();
        notepad.ForegroundTitle = "Untitled - Notepad";
        notepad.ChildTitle = "Edit";
    }
    InterfaceDefClass defs{services};
    ProgramIdentityClass identity{services};
    DefinitionsEditor editor{defs, identity, services};
    WindowInformation notepad;
};

TEST_F(DefinitionsEditorSession, AUserMakesADefinitionForNotepadThatTypesThePostcodeFirst) {
    editor.Open(notepad);
    // The 20 user slots come first and are numbered from 1. The downloaded Word definition follows
    // at index 20.
    ASSERT_EQ(editor.State().rows.size(), 21u);
    EXPECT_EQ(editor.State().rows[0], "1: User Defined 1");
    EXPECT_EQ(editor.State().rows[20], "Word");

    UserDefinitionForm& form = editor.Form();
    form.description = "My Notepad";
    form.first.label = "A:Application title contains";
    // Index 0 copies the window's title into the first condition. Index 1, two lines below, copies
    // the child title into further[0].
    editor.CopyInformation(InformationText::Title, 0);
    form.further[0].label = "C:Focus Child Window Title must contain";
    editor.CopyInformation(InformationText::ChildTitle, 1);
    form.button1 = "Postcode first";
    form.startKeys1 = "{ctrl}{home}";
    form.fields = {{true, "POSTCODE", "{enter}", ""}, {true, "LINE1", "{enter}", ""}, {true, "TOWN", "{enter}", ""}};
    // If Save refuses, the editor's message is shown with the failure.
    ASSERT_TRUE(editor.Save()) << editor.State().message;

    // Stored in upper case with the modifiers as signs, and marked for sending.
    EXPECT_EQ(defs.GetWindowDef(0), "+UNTITLED - NOTEPAD,CW_MC=EDIT");
    // The button text becomes the first field and "Each Key" the speed "1". {ctrl}{home} is stored
    // as ^{home}. Each field becomes a group of four: the send flag 1, the field, the keys after,
    // and empty keys before.
    EXPECT_EQ(defs.GetDef(0), "Postcode first,,1,^{home},,,,,,,,,1,POSTCODE,{enter},,1,LINE1,{enter},,1,TOWN,{enter},,");
    EXPECT_NE(files.Get(kUserPath).find("<Desc>My Notepad</Desc>"), std::string::npos);
    EXPECT_TRUE(files.Exists("C:\\Kestro\\SendFlg00.log"));
    EXPECT_EQ(editor.State().rows[0], "1: My Notepad");

    // The user slot comes before the downloaded ones: Notepad now gets it.
    WindowInformation upper;
    upper.ForegroundTitle = "UNTITLED - NOTEPAD";
    upper.ChildTitle = "EDIT";
    // ProcessWindowInformation receives the window upper-cased, as an activation leaves it, so the
    // stored upper-case conditions can match.
    ASSERT_TRUE(defs.ProcessWindowInformation(upper));
    EXPECT_EQ(defs.AppDescription, "Postcode first");

    // Test shows the keys the playback would send for the test address, postcode first.
    editor.Test();
    const auto& lines = editor.State().testLines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "keys ^{home}");
    std::string typed;  // a key at a time: the characters of the "keys" lines in turn
    for (const auto& l : lines) {
        // rfind with position 0 tests for a line starting with "keys ". A size of 6 keeps only
        // lines that send a single character, which is the character at index 5.
        if (l.rfind("keys ", 0) == 0 && l.size() == 6) typed += l[5];
    }
    ASSERT_NE(typed.find("ZZ99"), std::string::npos) << typed;
    // The postcode group was saved first, so ZZ99 must come before the LINE1 text "Victoria".
    EXPECT_LT(typed.find("ZZ99"), typed.find("Victoria")) << typed;

    // Sending uploads the marked slot once.
    std::vector<std::string> uploaded;
    // The uploader records its first four arguments, in the order definition, window definition,
    // description and window title, and ignores the fifth. Returning true reports a successful
    // upload.
    const DefinitionUploader upload = [&](const std::string& d, const std::string& w, const std::string& de,
                                          const std::string& ti, const std::string&) {
        uploaded = {d, w, de, ti};
        return true;
    };
    EXPECT_TRUE(editor.Send(upload));
    EXPECT_EQ(uploaded, (std::vector<std::string>{defs.GetDef(0), defs.GetWindowDef(0), "My Notepad",
                                                  "Untitled - Notepad"}));
    // After the first upload the second call has nothing to send and returns false.
    EXPECT_FALSE(editor.Send(upload));

    // Delete empties the slot again.
    EXPECT_TRUE(editor.Delete());
    // The emptied slot takes back its default description, "User Defined 1".
    EXPECT_EQ(defs.GetDecription(0), "User Defined 1");
    EXPECT_EQ(defs.GetDef(0), "");
}

TEST_F(DefinitionsEditorSession, ADownloadedDefinitionIsCopiedIntoAUserSlotAndRefusedKeysAreNotSaved) {
    editor.Open(notepad);
    // Row 20 is the downloaded Word definition. It cannot be edited in place, so Save refuses.
    editor.Select(20);
    EXPECT_FALSE(editor.State().editable);
    EXPECT_FALSE(editor.Save());
    // Copying into user slot 4 moves the editor there and fills the form. "+WORD" shows its text,
    // "WORD", without the operator.
    ASSERT_TRUE(editor.CopyToUserSlot(4));
    EXPECT_EQ(editor.State().slot, 4);
    EXPECT_EQ(editor.Form().first.text, "WORD");
    editor.Form().endKeys1 = "{alt}{F4}";
    EXPECT_FALSE(editor.Save());
    // A start or end key string is named without a field, unlike the field rows' message in the
    // form tests.
    EXPECT_EQ(editor.State().message, "The keys \"{alt}{F4}\" presses Alt+F4, which would close the application.");
    EXPECT_EQ(defs.GetDef(4), "");  // nothing stored
    editor.Form().endKeys1.clear();
    ASSERT_TRUE(editor.Save()) << editor.State().message;
    // Once the refused keys are cleared, the copied definition is stored exactly as it was
    // downloaded.
    EXPECT_EQ(defs.GetDef(4), "Word,,20,,,,,,,,,,1,LINE1,{enter},,");
}

TEST_F(DefinitionsEditorSession, ADamagedUserFileOpensWithTheReadableSlotsAndNamesTheOthers) {
    std::string text = "<LastUpdated>x</LastUpdated>\r\n";
    for (int i = 0; i < 20; ++i) {
        text += "<ID>" + std::to_string(i) + "</ID><Desc>Slot " + std::to_string(i + 1) +
                "</Desc><WindowDef></WindowDef><def></def>\r\n";
    }
    // The cut keeps everything up to and including "<ID>18": six characters past the start of
    // "<ID>18</ID>". Slot 19's record is broken there, and slot 20 is lost with it.
    files.Put(kUserPath, text.substr(0, text.find("<ID>18</ID>") + 6));  // cut off in slot 19
    defs.Init();
    editor.Open(notepad);
    // Slot 18 lies before the cut, so it is read whole.
    EXPECT_EQ(editor.State().rows[17], "18: Slot 18");
    EXPECT_EQ(editor.State().message,
              "UserDefinitions.xml is damaged: user slots 19, 20 could not be read and show what was left of it.");
}

TEST_F(DefinitionsEditorSession, ProgramOptionsAreStoredInTheirFiles) {
    // load(false) reads the program identity before the editor opens, so the editor shows the
    // stored options.
    identity.load(false);
    editor.Open(notepad);
    EXPECT_FALSE(editor.State().options.allUpperCase);
    ProgramOptions& o = editor.Options();
    o.allUpperCase = true;
    o.upperCaseBoxes[2] = true;
    o.countryUk = "Great Britain";
    ASSERT_TRUE(editor.SaveOptions());
    EXPECT_TRUE(identity.IsAllUPPERCase());  // the marker file holds text: an empty one would not count
    const std::string file = files.Get("C:\\Kestro\\ProgramIdentity.xml");
    // upperCaseBoxes[2] is written as <CAP2>1</CAP2>.
    EXPECT_NE(file.find("<CAP2>1</CAP2>"), std::string::npos) << file;
    EXPECT_NE(file.find("Great Britain"), std::string::npos) << file;

    o.allUpperCase = false;
    // A value holding markup such as "<US>" is refused before anything is stored. The message says
    // the value "may not hold" it.
    o.countryUs = "<US>";
    EXPECT_FALSE(editor.SaveOptions());
    EXPECT_NE(editor.State().message.find("may not hold"), std::string::npos);
}

TEST_F(DefinitionsEditorSession, ANewActivationSavesPendingChangesAndShowsItsWindow) {
    editor.Open(notepad);
    // This change is pending: it is not saved before the new window arrives.
    editor.Form().first = {"A:Application Title Starts with", "Calc"};
    WindowInformation calc;
    calc.ForegroundTitle = "Calculator";
    editor.SaveAndRefresh(calc);
    // SaveAndRefresh stores the pending form first. "Starts with" becomes the "=" operator and the
    // text is upper-cased, and only then does the editor take the calculator's window information.
    EXPECT_EQ(defs.GetWindowDef(0), "=CALC");
    EXPECT_EQ(editor.State().info.ForegroundTitle, "Calculator");
}

}  // namespace
}  // namespace kestro
