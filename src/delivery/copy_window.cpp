#include "delivery/copy_window.h"

#include <string_view>

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "delivery/address_lines.h"

namespace kestro {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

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
    std::string text = UpperCaseText(clipTemplate);
    const std::pair<const char*, const std::string*> fields[] = {
        {"COMPANY", &a.organisation}, {"LINE1", &a.line1}, {"LINE2", &a.line2},
        {"LINE3", &a.line3},          {"TOWN", &a.town},   {"COUNTY", &a.county},
        {"POSTCODE", &a.postcode},    {"COUNTRY", &a.country},
    };
    for (const auto& [name, value] : fields) ReplaceAll(text, "[" + std::string(name) + "]", *value);
    for (const auto& [name, value] : fields) {
        ReplaceAll(text, "[UPPER" + std::string(name) + "]", UpperCaseText(*value));
    }
    const std::string withCompany = Joined({&a.organisation, &a.line1, &a.line2, &a.line3});
    const std::string lines = Joined({&a.line1, &a.line2, &a.line3});
    const struct {
        const char* placeholder;
        const std::string* fields;
        int n;
        bool upper;
    } squashed[] = {
        {"[NL2LINESWITHCOMPANY]", &withCompany, 2, false}, {"[NL3LINESWITHCOMPANY]", &withCompany, 3, false},
        {"[UPPERNL2LINESWITHCOMPANY]", &withCompany, 2, true},
        {"[UPPERNL3LINESWITHCOMPANY]", &withCompany, 3, true},
        {"[NL2LINES]", &lines, 2, false},      {"[NL3LINES]", &lines, 3, false},
        {"[UPPERNL2LINES]", &lines, 2, true},  {"[UPPERNL3LINES]", &lines, 3, true},
    };
    for (const auto& s : squashed) {
        if (text.find(s.placeholder) == std::string::npos) continue;
        const std::string value = GetXlines(*s.fields, s.n);
        ReplaceAll(text, s.placeholder, s.upper ? UpperCaseText(value) : value);
    }
    ReplaceAll(text, "<BR>", "\r\n");
    return text;
}

CopyWindowState ShowCopyWindow(FileSystem& files, const std::string& installPath, const AddressRecord& address) {
    const std::string path = PathIn(installPath, kClipboardTemplateFile);
    std::optional<std::string> fileText;
    if (const auto bytes = files.ReadAll(path)) fileText = DecodeExternalText(*bytes);
    CopyWindowState window;
    window.Text = ComposeClipboardText(ClipboardTemplate(fileText), address);
    return window;
}

}  // namespace kestro
