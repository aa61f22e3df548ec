#include "localdata/paf_address.h"

#include "common/text_case.h"

namespace kestro::localdata {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

AddressLines LinesOf(const PafAddress& a) {
    AddressLines lines;
    lines.organisation = a.organisation;
    const std::string numbered = a.number == 0 ? a.street : std::to_string(a.number) + " " + a.street;
    if (!a.building.empty()) {
        lines.line1 = a.building;
        lines.line2 = numbered;
        lines.line3 = a.locality;
    } else {
        lines.line1 = numbered;
        lines.line2 = a.locality;
    }
    lines.town = a.town;
    lines.county = a.county;
    lines.postcode = a.postcode;
    return lines;
}

std::string DisplayLine(const AddressLines& l) {
    std::string line;
    for (const std::string* part : {&l.organisation, &l.line1, &l.line2, &l.line3, &l.town, &l.postcode}) {
        if (part->empty()) continue;
        if (!line.empty()) line += ", ";
        line += *part;
    }
    return line;
}

bool PremiseMatches(const AddressLines& lines, std::string_view premise) {
    const std::string first = UpperAscii(lines.line1);
    const bool firstMatch = StartsWith(first, premise) && (first.size() == premise.size() ||
                                                           first[premise.size()] == ' ' ||
                                                           premise.empty() || !IsDigit(premise.back()));
    return firstMatch || StartsWith(UpperAscii(lines.organisation), premise);
}

}  // namespace kestro::localdata
