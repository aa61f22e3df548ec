/*
 * Converts a stored definition to the editor's form and back. FormOfDefinition splits the
 * comma-separated window definition and definition string, turns operators and keywords into
 * labels and keys into the editor's spelling. TextsOfForm reverses each step, upper-cases
 * condition texts and adds a trailing empty field. FormProblem checks a form before it is stored,
 * partly by building its texts with TextsOfForm. FieldRowsText and FieldRowsOfText carry the
 * fields to type to and from the editor's one-field-per-line box.
 */
#include "interfacing/user_definition_form.h"

#include "common/numbers.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "interfacing/editor_keys.h"
#include "interfacing/interface_defs.h"
#include "interfacing/leaving_keys.h"
#include "interfacing/speed_names.h"

namespace kestro {

namespace {

// Fields 0 to 11 of a definition string come before the groups of four of the fields to type.
constexpr std::size_t kFirstGroupField = 12;

// Always yields at least one part: "" gives one empty part, "a,,b" gives "a", "" and "b", and a
// trailing comma gives a trailing empty part.
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    // The inverse of SplitAtCommas for parts that hold no comma.
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
    return text;
}

// The label of an operator or keyword, or the operator or keyword itself when it has none, so that
// nothing the user wrote by hand is lost.
std::string LabelOf(const std::string& keyword, bool first) {
    const std::string label = InterfaceDefClass::GetCommandAndParmForCombo(keyword, first);
    return label.empty() ? keyword : label;
}

// The reverse of LabelOf; a label with no keyword is stored as written, so hand-typed keywords
// survive a round trip.
std::string KeywordOf(const std::string& label, bool first) {
    const std::string keyword = InterfaceDefClass::GetCommandFromCombo(label, first);
    return keyword.empty() ? label : keyword;
}

// The element tags of the definitions file; FormProblem refuses any stored text that holds one of
// them.
const char* const kFileTags[] = {"<ID>",  "</ID>",  "<Desc>", "</Desc>", "<WindowDef>", "</WindowDef>",
                                 "<def>", "</def>", "<LastUpdated>", "</LastUpdated>"};

}  // namespace

// The editor offers these letters in this order.
const std::vector<OptionLetter>& OptionLetters() {
    static const std::vector<OptionLetter> letters = {
        {'C', "Click into the application first"},
        {'B', "Don't offer the clipboard"},
        {'2', "If Line2 blank then line2=line1"},
        {'3', "Squash Add1-3+Town+County UP"},
        {'4', "Squash Add1-3+Town UP"},
        {'5', "Squash Company+Add1-3+Town+County UP"},
        {'6', "Squash Company+Add1-3+Town UP"},
    };
    return letters;
}

const std::vector<std::string>& CrmDeliveryKeywords() {
    static const std::vector<std::string> keywords = {"GOLDMINE_DDE", "ACT_DDE", "MAXIMISER_DDE", "COMOBJECT"};
    return keywords;
}

// Keys-before are written only when set, so an unsent POSTCODE with keys after "{enter}" and none
// before becomes "-POSTCODE | {enter}\r\n".
std::string FieldRowsText(const std::vector<FieldRow>& rows) {
    std::string text;
    for (const FieldRow& r : rows) {
        text += (r.send ? "" : "-") + r.field + " | " + r.keysAfter;
        if (!r.keysBefore.empty()) text += " | " + r.keysBefore;
        text += "\r\n";
    }
    return text;
}

std::vector<FieldRow> FieldRowsOfText(std::string_view text) {
    std::vector<FieldRow> rows;
    std::size_t start = 0;
    // Splits at LF and drops a CR before it, so both CRLF and bare LF lines are read, as is a last
    // line with no newline.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view parts[3];
        // Takes three bar-separated parts; missing ones stay empty, and any text after a third bar
        // is dropped.
        for (std::string_view& part : parts) {
            const std::size_t bar = line.find('|');
            part = TrimBlanks(line.substr(0, bar));
            line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
        }
        // Blank lines, and lines whose field part is empty, make no row.
        if (parts[0].empty()) continue;
        FieldRow row;
        row.send = parts[0].front() != '-';
        // A leading "-" only marks the row unsent: "- postcode" gives an unsent row for
        // "POSTCODE".
        row.field = UpperAscii(TrimBlanks(parts[0].substr(row.send ? 0 : 1)));
        row.keysAfter = std::string(parts[1]);
        row.keysBefore = std::string(parts[2]);
        rows.push_back(std::move(row));
    }
    return rows;
}

UserDefinitionForm FormOfDefinition(const DefinitionTexts& texts) {
    UserDefinitionForm form;
    form.description = texts.desc;

    const std::vector<std::string> conditions =
        texts.windowDef.empty() ? std::vector<std::string>{} : SplitAtCommas(texts.windowDef);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const std::string& c = conditions[i];
        if (i == 0) {
            // The first character is the operator and the rest its text: ">APP" gives the label of
            // ">" and the text "APP". An empty first condition leaves the first row empty.
            if (!c.empty()) form.first = {LabelOf(c.substr(0, 1), true), c.substr(1)};
        } else if (i <= form.further.size()) {
            std::string keyword, text;
            InterfaceDefClass::GetCommandAndParm(c, keyword, text);
            // The second and third conditions are split into keyword and text by
            // GetCommandAndParm.
            form.further[i - 1] = {LabelOf(keyword, false), text};
        } else {
            // The fourth and later conditions are kept verbatim, so they can be written back
            // unchanged.
            form.moreConditions.push_back(c);
        }
    }

    for (const std::string& crm : CrmDeliveryKeywords()) {
        // A definition string that is exactly a CRM keyword returns here with every other field of
        // the form left empty.
        if (texts.def == crm) {
            form.crmKeyword = crm;
            return form;
        }
    }
    std::vector<std::string> f = SplitAtCommas(texts.def);
    // Padding lets fields 0 to 11 be read even from a short definition string.
    if (f.size() < kFirstGroupField) f.resize(kFirstGroupField);
    form.button1 = f[0];
    form.button2 = f[1];
    if (!f[2].empty()) {
        const auto code = WholeNumber32(f[2]);
        // A numeric speed shows by name, or as digits when no name has it; anything else is shown
        // as stored.
        form.speed = code ? SpeedNameOfCode(*code) : f[2];
    }
    form.startKeys1 = KeysForEditor(f[3]);
    form.endKeys1 = KeysForEditor(f[4]);
    form.startKeys2 = KeysForEditor(f[5]);
    form.endKeys2 = KeysForEditor(f[6]);
    form.options = f[7];
    for (std::size_t i = 0; i < 4; ++i) form.fields8to11[i] = f[8 + i];
    // From field 12, each group of four is: send flag, field name, keys after, keys before. A last
    // incomplete group is filled up with empty strings.
    for (std::size_t i = kFirstGroupField; i < f.size(); i += 4) {
        std::array<std::string, 4> g;
        for (std::size_t j = 0; j < 4 && i + j < f.size(); ++j) g[j] = f[i + j];
        // With 12 fixed fields, one group and the trailing empty field (17 fields), the second
        // group is all empty and skipped. An all-empty group in the middle is skipped too.
        if (g[0].empty() && g[1].empty() && g[2].empty() && g[3].empty()) continue;  // the trailing empty field
        // A field is sent only when its flag begins with '1'.
        form.fields.push_back({!g[0].empty() && g[0][0] == '1', g[1], KeysForEditor(g[2]), KeysForEditor(g[3])});
    }
    return form;
}

DefinitionTexts TextsOfForm(const UserDefinitionForm& form) {
    DefinitionTexts texts;
    texts.desc = form.description;

    std::vector<std::string> conditions;
    if (!form.first.label.empty() || !form.first.text.empty()) {
        // The operator's keyword is written straight in front of the upper-cased text, with no
        // separator, which is how FormOfDefinition splits it off again.
        conditions.push_back(KeywordOf(form.first.label, true) + UpperCaseText(form.first.text));
    }
    for (const ConditionRow& c : form.further) {
        // A further row without a label is dropped even if it has text, so a third condition moves
        // up into the second place.
        if (c.label.empty()) continue;
        conditions.push_back(KeywordOf(c.label, false) + UpperCaseText(c.text));
    }
    for (const std::string& c : form.moreConditions) conditions.push_back(c);
    texts.windowDef = Join(conditions);

    if (!form.crmKeyword.empty()) {
        texts.def = form.crmKeyword;
        return texts;
    }
    std::vector<std::string> f = {form.button1,
                                  form.button2,
                                  form.speed.empty() ? std::string() : std::to_string(SpeedCodeOfName(form.speed)),
                                  KeysForStorage(form.startKeys1),
                                  KeysForStorage(form.endKeys1),
                                  KeysForStorage(form.startKeys2),
                                  KeysForStorage(form.endKeys2),
                                  form.options};
    for (const std::string& x : form.fields8to11) f.push_back(x);
    for (const FieldRow& row : form.fields) {
        f.push_back(row.send ? "1" : "0");
        f.push_back(row.field);
        f.push_back(KeysForStorage(row.keysAfter));
        f.push_back(KeysForStorage(row.keysBefore));
    }
    // The stored strings end with one empty field, as the default definition does.
    texts.def = Join(f) + ",";
    return texts;
}

// Checks run in a fixed order and only the first problem found is returned. Conditions beyond the
// third are checked only for file tags.
std::string FormProblem(const UserDefinitionForm& form) {
    struct Named {
        const char* what;
        const std::string* text;
    };
    std::vector<Named> commaFree = {{"The first condition", &form.first.text},
                                    {"The second condition", &form.further[0].text},
                                    {"The third condition", &form.further[1].text},
                                    {"The first button's name", &form.button1},
                                    {"The second button's name", &form.button2},
                                    {"The options", &form.options}};
    for (const Named& n : commaFree) {
        if (n.text->find(',') != std::string::npos) return std::string(n.what) + " can't hold a comma.";
    }
    // Tags are looked for in the texts exactly as they would be stored, after keyword, case and
    // key conversion.
    const DefinitionTexts texts = TextsOfForm(form);
    for (const std::string* t : {&texts.desc, &texts.windowDef, &texts.def}) {
        for (const char* tag : kFileTags) {
            if (t->find(tag) != std::string::npos) return std::string("No text may hold ") + tag + ".";
        }
    }
    if (form.first.text.size() < 2) {
        return "The first condition needs a text of two characters or more: without it the definition is "
               "never chosen.";
    }
    // Unlike KeywordOf, there is no fallback here: a label that names no operator is refused.
    if (InterfaceDefClass::GetCommandFromCombo(form.first.label, true).empty()) {
        return "Choose what the first condition tests.";
    }
    for (const FieldRow& row : form.fields) {
        for (const std::string* keys : {&row.keysAfter, &row.keysBefore}) {
            // The keys are judged in their stored spelling but reported as the user typed them.
            const std::string problem = LeavingKeysProblem(KeysForStorage(*keys));
            if (!problem.empty()) return "The keys \"" + *keys + "\" of " + row.field + " " + problem + ".";
        }
    }
    for (const std::string* keys : {&form.startKeys1, &form.endKeys1, &form.startKeys2, &form.endKeys2}) {
        const std::string problem = LeavingKeysProblem(KeysForStorage(*keys));
        if (!problem.empty()) return "The keys \"" + *keys + "\" " + problem + ".";
    }
    // Empty means the form can be stored.
    return {};
}

}  // namespace kestro
