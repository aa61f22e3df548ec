/*
 * Reads the address CSV through a 1 MiB buffer that is refilled from the stream, taking bytes one
 * at a time through Get and Peek. ReadLine runs a small state machine over one address into field
 * strings that are reused from line to line. An address may span several physical lines inside
 * quotes. ReadHeader checks the first line once. Next checks each later line and hands its fields
 * out by swapping. Fail records the first problem, and from then on Next returns false at once.
 */
#include "localdata/csv_reader.h"

#include <utility>

#include "common/ansi_text.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "common/uk_postcode.h"
#include "localdata/csv_writer.h"

namespace kestro {

namespace {

// One refill reads up to this many bytes; a line may straddle two refills, since Get and Peek
// refill on their own when the buffer runs out.
constexpr std::size_t kBufferBytes = 1 << 20;

const char* const kColumnNames[kLocalAddressCsvColumns] = {"organisation", "building", "number", "street",
                                                           "locality",     "town",     "county", "postcode"};

// True only when both have the same length and match letter for letter with case ignored:
// "Postcode" matches "postcode", while "postcodes" does not.
bool SameIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

LocalAddressCsvReader::LocalAddressCsvReader(std::istream& in) : in_(in), buffer_(kBufferBytes) {}

// A short read sets the stream's fail state, so the next call stops at the first check; gcount
// tells how many bytes the read brought, which may be fewer than the buffer holds.
bool LocalAddressCsvReader::Refill() {
    if (!in_) return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    at_ = 0;
    end_ = static_cast<std::size_t>(in_.gcount());
    return end_ > 0;
}

// Bytes come back as 0 to 255 so that -1 stays free to mean the end of the text or a read error.
int LocalAddressCsvReader::Get() {
    if (at_ == end_ && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[at_++]);
}

int LocalAddressCsvReader::Peek() {
    if (at_ == end_ && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
}

bool LocalAddressCsvReader::Fail(long long line, const std::string& what) {
    problemLine_ = line;
    problem_ = "line " + std::to_string(line) + ": " + what;
    return false;
}

// Reuses a string left from an earlier line, cleared, so its memory serves again; fields_ only
// grows, and count_ says how many of its entries belong to the current line.
std::string& LocalAddressCsvReader::NewField() {
    if (count_ == fields_.size()) {
        fields_.emplace_back();
    } else {
        fields_[count_].clear();
    }
    return fields_[count_++];
}

bool LocalAddressCsvReader::ReadLine() {
    count_ = 0;
    lineStart_ = line_;
    highBytes_ = false;
    // An empty rest of the text is the end, not an empty line; only a stream error turns it into a
    // problem.
    if (Peek() < 0) {
        if (in_.bad()) return Fail(line_, "the file could not be read on from here");
        return false;
    }
    // FieldStart holds until a field's first byte, and a quote there opens Quoted; AfterQuote
    // follows the closing quote and allows only a comma or the line end.
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote } state = State::FieldStart;
    std::string* field = &NewField();
    std::size_t bytes = 0;
    for (;;) {
        const int c = Get();
        highBytes_ |= c >= 0x80;
        if (c < 0) {
            if (in_.bad()) return Fail(line_, "the file could not be read on from here");
            if (state == State::Quoted)
                return Fail(lineStart_, "the quote opened in column " + std::to_string(count_) + " is never closed");
            return true;  // the last line, without a line end
        }
        // Counted over every byte of the address, line breaks inside quotes included, so an
        // unclosed quote fails after 16 KiB instead of swallowing the rest of the file.
        if (++bytes > kMostCsvLineBytes) {
            if (state == State::Quoted)
                return Fail(lineStart_, "the quote opened in column " + std::to_string(count_) + " is not closed within " +
                                            std::to_string(kMostCsvLineBytes) + " bytes");
            return Fail(lineStart_, "the line is longer than " + std::to_string(kMostCsvLineBytes) + " bytes");
        }
        if (state == State::Quoted) {
            if (c == '"') {
                // A doubled quote is one quote of the text: "a""b" gives a"b.
                if (Peek() == '"') {
                    Get();
                    field->push_back('"');
                } else {
                    state = State::AfterQuote;
                }
            } else {
                // line_ follows the physical lines, while lineStart_ keeps the line the address
                // began on, so every message points at the address's start.
                if (c == '\n') ++line_;
                field->push_back(static_cast<char>(c));
            }
            continue;
        }
        if (c == ',') {
            field = &NewField();
            state = State::FieldStart;
        } else if (c == '\n' || (c == '\r' && Peek() == '\n')) {
            if (c == '\r') Get();
            ++line_;
            return true;
        } else if (state == State::AfterQuote) {
            return Fail(lineStart_, "text after the closing quote in column " + std::to_string(count_));
        } else if (c == '"') {
            if (state != State::FieldStart)
                return Fail(lineStart_, "a quote inside column " + std::to_string(count_) +
                                            ", which does not start with one (write the field in quotes, the "
                                            "quote doubled)");
            state = State::Quoted;
        } else {
            field->push_back(static_cast<char>(c));
            state = State::Unquoted;
        }
    }
}

bool LocalAddressCsvReader::ReadHeader() {
    headerRead_ = true;
    // A byte-order mark, as spreadsheet programs write before UTF-8.
    if (Peek() == 0xEF) {
        const char bom[] = "\xEF\xBB\xBF";
        for (int i = 0; i < 3; ++i) {
            if (Peek() != static_cast<unsigned char>(bom[i])) break;
            Get();
        }
    }
    // An empty text is reported as a missing header, unless a read error has already set the
    // problem.
    if (!ReadLine()) {
        if (!problem_.empty()) return false;
        return Fail(1, std::string("no header line; the file must start with ") + kLocalAddressCsvHeader);
    }
    // The header must hold exactly the eight names, in order, in any letter case.
    bool same = count_ == kLocalAddressCsvColumns;
    for (std::size_t i = 0; same && i < count_; ++i) same = SameIgnoringCase(fields_[i], kColumnNames[i]);
    if (!same) return Fail(lineStart_, std::string("the header line must be ") + kLocalAddressCsvHeader);
    return true;
}

bool LocalAddressCsvReader::Next(LocalAddressRow& row) {
    // Once a problem is set, every later call returns false without reading.
    if (!problem_.empty()) return false;
    if (!headerRead_ && !ReadHeader()) return false;
    if (!ReadLine()) return false;
    if (count_ != kLocalAddressCsvColumns)
        return Fail(lineStart_, std::to_string(count_) + (count_ == 1 ? " column" : " columns") + " where " +
                                    std::to_string(kLocalAddressCsvColumns) + " are expected");
    // Most lines are ASCII alone, and so UTF-8 without looking further.
    for (std::size_t i = 0; highBytes_ && i < count_; ++i) {
        if (!IsValidUtf8(fields_[i])) return Fail(lineStart_, std::string("the ") + kColumnNames[i] + " is not valid UTF-8");
    }
    std::string& postcode = fields_[7];
    // The postcode is checked without its surrounding blanks, but the message quotes it as
    // written.
    const std::string_view trimmed = TrimBlanks(postcode);
    if (trimmed.empty()) return Fail(lineStart_, "the postcode is empty");
    if (!LooksLikeUkPostcode(trimmed)) return Fail(lineStart_, "'" + postcode + "' is no UK postcode");
    // Swapped rather than copied: both sides keep their memory for the next line.
    std::swap(row.organisation, fields_[0]);
    std::swap(row.building, fields_[1]);
    std::swap(row.number, fields_[2]);
    std::swap(row.street, fields_[3]);
    std::swap(row.locality, fields_[4]);
    std::swap(row.town, fields_[5]);
    std::swap(row.county, fields_[6]);
    // fields_[7] is not swapped, because the row takes the tidied form rather than the text as
    // written.
    row.postcode = TidyPostcode(postcode);
    ++rows_;
    return true;
}

}  // namespace kestro
