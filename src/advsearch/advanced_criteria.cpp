/*
 * Checks the advanced-search criteria and writes the panel's warnings and its summary of what will
 * be searched. OneLostFocus hides both warnings, sets each one again from which groups of fields
 * are empty, rewrites CriteriaLabel and decides FindEnabled. Inp_LostFocus runs that check and
 * then may add a length warning for organisation or street. buildSummary turns one field into a
 * summary line, sorting its upper-cased words into exact and prefix lists.
 */
#include "advsearch/advanced_criteria.h"

#include <cstddef>
#include <string_view>

#include "common/text_case.h"

namespace kestro {

namespace {

// Characters of UTF-8 text, "*" not counted.
std::size_t CharactersWithoutWildcards(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and are not counted, so a
        // multibyte character counts once. For example, "é*" counts 1.
        if (c != '*' && (b & 0xC0) != 0x80) ++count;
    }
    return count;
}

void AddQuoted(std::string& list, std::string_view word) {
    if (!list.empty()) list += ',';
    list += '\'';
    list += word;
    list += '\'';
}

}  // namespace

void buildSummary(const std::string& value, const std::string& displayName, std::string& summary,
                  const std::string& joiner) {
    const std::string upper = UpperCaseText(value);
    std::string exact;
    std::string prefix;
    std::size_t pos = 0;
    // Words are split on single spaces. Two spaces in a row give an empty word, which is skipped.
    // For example, Town "Bath Ro*" gives "Town/City='BATH' starts with 'RO*'", with the "*" kept
    // in the word.
    while (pos < upper.size()) {
        std::size_t end = upper.find(' ', pos);
        if (end == std::string::npos) end = upper.size();
        const std::string_view word = std::string_view(upper).substr(pos, end - pos);
        if (!word.empty()) AddQuoted(word.find('*') == std::string_view::npos ? exact : prefix, word);
        pos = end + 1;
    }
    if (exact.empty() && prefix.empty()) return;
    std::string line = displayName;
    if (!exact.empty()) line += "=" + exact;
    if (!prefix.empty()) line += " starts with " + prefix;
    // The joiner goes before each line except the first. For example, street "Mill" and then town
    // "Marshby" give "Street/Road/Av='MILL'\r\n IN Town/City='MARSHBY'\r\n".
    if (!summary.empty()) summary += joiner;
    summary += line + "\r\n";
}

std::string CriteriaSummary(const AdvancedCriteria& c) {
    std::string summary;
    buildSummary(c.Organisation, "Organisation", summary, " AND ");
    buildSummary(c.Building, "Building Name/No", summary, " AND ");
    buildSummary(c.Street, "Street/Road/Av", summary, " AND ");
    buildSummary(c.Town, "Town/City", summary, " IN ");
    buildSummary(c.County, "County", summary, " IN ");
    buildSummary(c.PostcodeArea, "Postcode", summary, " IN ");
    return summary;
}

void OneLostFocus(const AdvancedCriteria& c, AdvancedPanelState& panel) {
    panel.TopWarningVisible = false;
    panel.BottomWarningVisible = false;
    bool warned = false;
    if (c.Organisation.empty() && c.Building.empty() && c.Street.empty()) {
        ShowTopWarning(panel, kEnterSomeCriteria);
        warned = true;
    }
    if (c.Town.empty() && c.County.empty() && c.PostcodeArea.empty()) {
        ShowBottomWarning(panel, kSelectOneOfThese);
        warned = true;
    }
    panel.CriteriaLabel = CriteriaSummary(c);
    // Find is enabled only when neither group of fields is wholly empty, so at least one name
    // field and one place field must be filled.
    panel.FindEnabled = !warned;
}

void Inp_LostFocus(AdvancedInput input, const AdvancedCriteria& c, AdvancedPanelState& panel) {
    OneLostFocus(c, panel);
    auto tooShort = [](const std::string& text) {
        const std::size_t n = CharactersWithoutWildcards(text);
        // Zero passes, so an empty input, or one holding only "*", raises no length warning.
        return n == 1 || n == 2;
    };
    if (input == AdvancedInput::Organisation && tooShort(c.Organisation)) {
        ShowTopWarning(panel, "Organisation must be longer.\r\nPlease be more specific!!!");
    } else if (input == AdvancedInput::Street && tooShort(c.Street)) {
        ShowTopWarning(panel, "Street name must be longer.\r\nPlease be more specific!!!");
    }
}

}  // namespace kestro
