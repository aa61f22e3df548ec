/*
 * Builds the CSV text in the caller's string: the header line, then for each address its eight
 * fields in header order, joined by commas, with every line ending in CR LF.
 */
#include "localdata/csv_writer.h"

namespace kestro {

namespace {

void AppendField(const std::string& text, std::string& out) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // Each quote is written twice inside the surrounding quotes: He said "hi" becomes "He said
        // ""hi""".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void AppendLocalAddressCsvHeader(std::string& out) {
    out += kLocalAddressCsvHeader;
    out += "\r\n";
}

void AppendLocalAddressCsvLine(const LocalAddressRow& row, std::string& out) {
    const std::string* fields[] = {&row.organisation, &row.building, &row.number, &row.street,
                                   &row.locality,     &row.town,     &row.county, &row.postcode};
    for (const std::string* field : fields) {
        if (field != fields[0]) out += ',';
        AppendField(*field, out);
    }
    out += "\r\n";
}

}  // namespace kestro
