#pragma once
// A user definition as the definitions editor shows it, field by field, and back: the description;
// the window definition as a first condition (its operator shown by label) and two further ones
// (keyword by label); and the definition string's button names, speed by name, key strings (shown
// with "{shift}", "{ctrl}", "{alt}"), options and fields to type in their order. What the editor
// doesn't show (fields 8 to 11, conditions beyond the third) is kept as stored.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct ConditionRow {
    std::string label;  // the operator's or keyword's label; empty for no condition
    std::string text;
};

struct FieldRow {
    bool send = true;
    std::string field;       // "COMPANY", "LINE1" ... "COUNTRY"
    std::string keysAfter;   // as the editor shows them
    std::string keysBefore;  // as the editor shows them
};

// The option letters of field 7 that the editor offers, with what each does.
struct OptionLetter {
    char letter;
    const char* label;
};
const std::vector<OptionLetter>& OptionLetters();

// The definition strings that hand the address to a CRM program instead of typing it.
const std::vector<std::string>& CrmDeliveryKeywords();

struct UserDefinitionForm {
    std::string description;
    ConditionRow first;
    std::array<ConditionRow, 2> further;
    std::vector<std::string> moreConditions;  // beyond the third, as stored
    std::string crmKeyword;  // one of CrmDeliveryKeywords(); then nothing below is stored
    std::string button1, button2;
    std::string speed;  // by name (SpeedNames), or a code of its own as text; empty when none is stored
    std::string startKeys1, endKeys1, startKeys2, endKeys2;  // as the editor shows them
    std::string options;
    std::array<std::string, 4> fields8to11;
    std::vector<FieldRow> fields;
};

// The fields to type as the editor's field box holds them, one a line in the order typed:
// "POSTCODE | {enter} | keys before", a "-" in front of a field that is not sent. Blanks around the
// parts don't count; a field name is read in upper case.
std::string FieldRowsText(const std::vector<FieldRow>& rows);
std::vector<FieldRow> FieldRowsOfText(std::string_view text);

// The texts a slot stores.
struct DefinitionTexts {
    std::string desc, windowDef, def;
};

UserDefinitionForm FormOfDefinition(const DefinitionTexts& texts);

// The texts of the form. Condition texts are stored in upper case, the only case that matches
// (window texts are compared in upper case).
DefinitionTexts TextsOfForm(const UserDefinitionForm& form);

// Why the form can't be stored as it is, in words for the user; empty when it can. A comma would
// split a condition or a button name; a file tag in a text would end its element early; a first
// condition of fewer than two characters is never matched; keys that would leave or close the
// application are refused.
std::string FormProblem(const UserDefinitionForm& form);

}  // namespace kestro
