/*
 * Builds the text that clipboard mode offers. ShowCopyWindow reads the template file,
 * ClipboardTemplate takes the template out of that text or falls back to the default, and
 * ComposeClipboardText fills the placeholders from the address in a single left-to-right scan. The
 * squashed-line placeholders come from GetXlines over bar-joined fields, and their <BR> markers
 * become CR LF only after all filling is done.
 */
#include "delivery/copy_window.h"

#include <string_view>

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "delivery/address_lines.h"

namespace kestro {
namespace {

// Joins the fields with '|' in list order and keeps the empty ones so that GetXlines can skip
// them; e.g. "A", "", "C" gives "A||C".
std::string Joined(std::initializer_list<const std::string*> fields) {
    std::string out;
    bool first = true;
    for (const std::string* field : fields) {
        if (!first) out += '|';
        first = false;
        out += *field;
    }
    return out;
}

}  // namespace

std::string DefaultClipboardTemplate() {
    return "[Company]\r\n[Line1]\r\n[Line2]\r\n[Line3]\r\n[Town]\r\n[County]\r\n[Postcode]";
}

std::string ClipboardTemplate(const std::optional<std::string>& fileText) {
    if (!fileText || fileText->empty()) return DefaultClipboardTemplate();
    return GetBetweenTags("<clipformat>", *fileText + " ", "</clipformat>");
}

std::string ComposeClipboardText(const std::string& clipTemplate, const AddressRecord& a) {
    const std::string withCompany = Joined({&a.organisation, &a.line1, &a.line2, &a.line3});
    const std::string lines = Joined({&a.line1, &a.line2, &a.line3});
    // Every name is upper case because it is matched against the upper-cased template, and each
    // has one ']' at its end, so no name is a prefix of another and the table's order does not
    // change the result.
    const std::pair<const char*, std::string> placeholders[] = {
        {"[COMPANY]", a.organisation},
        {"[LINE1]", a.line1},
        {"[LINE2]", a.line2},
        {"[LINE3]", a.line3},
        {"[TOWN]", a.town},
        {"[COUNTY]", a.county},
        {"[POSTCODE]", a.postcode},
        {"[COUNTRY]", a.country},
        {"[UPPERCOMPANY]", UpperCaseText(a.organisation)},
        {"[UPPERLINE1]", UpperCaseText(a.line1)},
        {"[UPPERLINE2]", UpperCaseText(a.line2)},
        {"[UPPERLINE3]", UpperCaseText(a.line3)},
        {"[UPPERTOWN]", UpperCaseText(a.town)},
        {"[UPPERCOUNTY]", UpperCaseText(a.county)},
        {"[UPPERPOSTCODE]", UpperCaseText(a.postcode)},
        {"[UPPERCOUNTRY]", UpperCaseText(a.country)},
        {"[NL2LINESWITHCOMPANY]", GetXlines(withCompany, 2)},
        {"[NL3LINESWITHCOMPANY]", GetXlines(withCompany, 3)},
        {"[UPPERNL2LINESWITHCOMPANY]", UpperCaseText(GetXlines(withCompany, 2))},
        {"[UPPERNL3LINESWITHCOMPANY]", UpperCaseText(GetXlines(withCompany, 3))},
        {"[NL2LINES]", GetXlines(lines, 2)},
        {"[NL3LINES]", GetXlines(lines, 3)},
        {"[UPPERNL2LINES]", UpperCaseText(GetXlines(lines, 2))},
        {"[UPPERNL3LINES]", UpperCaseText(GetXlines(lines, 3))},
    };
    // Placeholders are filled in where the template has them, and only there: a value is copied as it
    // stands even when it holds a placeholder itself. Filling the text in pass after pass would fill in
    // a value's "[LINE2]" with line 2, and so on down the passes, so that a record of a few hundred bytes
    // from the server could grow the text without bound.
    const std::string text = UpperCaseText(clipTemplate);
    std::string out;
    out.reserve(text.size());
    // At each '[' every name is tried; a match appends the value and skips past the name,
    // otherwise the character is copied, so an unknown "[FOO]" stays as it is.
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = std::string_view(text).substr(i);
        bool filled = false;
        if (rest.front() == '[') {
            for (const auto& [name, value] : placeholders) {
                if (rest.substr(0, std::char_traits<char>::length(name)) != name) continue;
                out += value;
                i += std::char_traits<char>::length(name);
                filled = true;
                break;
            }
        }
        if (!filled) out += text[i++];
    }
    // This runs after filling, so a "<BR>" inside a value also becomes a line break, not only
    // those that GetXlines added.
    return ReplaceAll(out, "<BR>", "\r\n");
}

CopyWindowState ShowCopyWindow(FileSystem& files, const std::string& folder, const AddressRecord& address) {
    const std::string path = PathIn(folder, kClipboardTemplateFile);
    std::optional<std::string> fileText;
    // A file that can't be read counts as no file, so the default template is used.
    if (const auto bytes = files.ReadAll(path)) fileText = DecodeExternalText(*bytes);
    CopyWindowState window;
    window.Text = ComposeClipboardText(ClipboardTemplate(fileText), address);
    return window;
}

}  // namespace kestro
