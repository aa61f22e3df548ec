// The conditions of a window definition as the definitions editor shows them: each operator and
// keyword has a label in the editor's lists.
#include <string>
#include <string_view>
#include <vector>

#include "common/text_case.h"
#include "interfacing/interface_defs.h"

namespace kestro {

namespace {

// Pairs the stored keyword of a condition with its label in the editor.
struct Label {
    const char* keyword;
    const char* label;
};

// The first condition of a window definition is a one-character operator followed by its text.
const Label kFirstConditionLabels[] = {
    {"=", "A:Application Title Starts with"},
    {"+", "A:Application title contains"},
    {">", "B:Applications running must contain"},
};

// "B:Applications running must contain" appears here and also in the first-condition table, under
// a different keyword, so each lookup must say which table it means.
const Label kConditionLabels[] = {
    {"FC_MC=", "A:Application title must contain"},
    {"FC_ST=", "A:Application title must Start with"},
    {"FC_NOT_MC=", "A:Application title must NOT contain"},
    {"CW_MC=", "C:Focus Child Window Title must contain"},
    {"CW_ST=", "C:Focus Child Window Title must Start with"},
    {"FC_TEXT=", "D:Any Text in first window"},
    {"WN_MC=", "B:Applications running must contain"},
};

}  // namespace

// Splits at the first "=" and keeps the "=" with the keyword: "FC_MC=Ledger=2" gives "FC_MC=" and
// "Ledger=2". With no "=", the whole condition is the keyword and the text is empty.
void InterfaceDefClass::GetCommandAndParm(std::string_view condition, std::string& keyword,
                                          std::string& text) {
    const std::size_t eq = condition.find('=');
    if (eq == std::string_view::npos) {
        keyword = std::string(condition);
        text.clear();
        return;
    }
    keyword = std::string(condition.substr(0, eq + 1));
    text = std::string(condition.substr(eq + 1));
}

// Both loaders clear the list first, then fill it in table order.
void InterfaceDefClass::GetCommandAndParmForComboLoadMain(std::vector<std::string>& combo) {
    combo.clear();
    for (const auto& l : kFirstConditionLabels) combo.emplace_back(l.label);
}

void InterfaceDefClass::GetCommandAndParmForComboLoad(std::vector<std::string>& combo) {
    combo.clear();
    for (const auto& l : kConditionLabels) combo.emplace_back(l.label);
}

// A first-condition operator must match exactly, while a further keyword is upper-cased first, so
// "fc_mc=" finds its label. An unknown keyword gives an empty label.
std::string InterfaceDefClass::GetCommandAndParmForCombo(std::string_view keyword, bool firstCondition) {
    if (firstCondition) {
        for (const auto& l : kFirstConditionLabels) {
            if (keyword == l.keyword) return l.label;
        }
        return {};
    }
    const std::string upper = UpperCaseText(keyword);
    for (const auto& l : kConditionLabels) {
        if (upper == l.keyword) return l.label;
    }
    return {};
}

// The label must match exactly, case included; an unknown label gives an empty keyword.
std::string InterfaceDefClass::GetCommandFromCombo(std::string_view label, bool firstCondition) {
    if (firstCondition) {
        for (const auto& l : kFirstConditionLabels) {
            if (label == l.label) return l.keyword;
        }
        return {};
    }
    for (const auto& l : kConditionLabels) {
        if (label == l.label) return l.keyword;
    }
    return {};
}

}  // namespace kestro
