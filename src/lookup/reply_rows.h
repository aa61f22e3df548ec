#pragma once
// The rows of a search reply: `record` elements, each holding an `id` and then a `Line`.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lookup/address_record.h"

namespace kestro {

// The rows of one reply as the results list shows them. The ids and lines are kept in one text (the
// reply's own text when the rows were read from it), so that a long reply costs no allocation per row.
class ListedRows {
public:
    ListedRows() = default;
    // Rows to be added with AddFromText, whose ids and lines are parts of this text.
    explicit ListedRows(std::string text) : chars_(std::move(text)) {}

    // Adds a row, copying its id and line.
    void Add(std::string_view id, std::string_view line);
    // Adds a row whose id and line are parts of text() (nothing is copied).
    void AddFromText(std::string_view id, std::string_view line) {
        Row& row = rows_.emplace_back();
        row.id = SpanOf(id);
        row.line = SpanOf(line);
    }
    void Reserve(std::size_t rows) { rows_.reserve(rows); }

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    std::string_view id(std::size_t row) const { return Part(rows_[row].id); }
    std::string_view Line(std::size_t row) const { return Part(rows_[row].line); }
    // The row as an entry of its own.
    AddressListEntry Entry(std::size_t row) const { return {std::string(id(row)), std::string(Line(row))}; }
    // The text the ids and lines are kept in.
    std::string_view text() const { return chars_; }

private:
    struct Span {
        std::size_t offset;
        std::size_t length;
    };
    struct Row {
        Span id;
        Span line;
    };
    std::string_view Part(Span s) const { return std::string_view(chars_).substr(s.offset, s.length); }
    Span SpanOf(std::string_view part) const {
        return Span{part.empty() ? 0 : static_cast<std::size_t>(part.data() - chars_.data()), part.size()};
    }
    std::string chars_;
    std::vector<Row> rows_;
};

struct ReplyRows {
    // The rows to list, in reply order, each line trimmed of its leading and trailing blanks.
    ListedRows rows;
    // The id of every row read, listed rows and a thoroughfare row alike, at the row's index.
    RecordIdTable ids;
    // A line holding "|" is not a list row but a single thoroughfare result (fields separated by
    // "|", line kept as received); reading stops at it.
    std::optional<AddressListEntry> thoroughfare;
    // Number of results: the rows listed, or 1 when the reply was a thoroughfare result.
    std::size_t count = 0;
    // Set when the reply holds more rows than the record-id table; the rows read before stay.
    bool tooManyRows = false;
    std::string error;
};

// Reads the rows of the `AddressData` text of a search reply. Takes `record` elements one after
// another until a record is empty or none is left. Time is linear in the length of the text. The
// rows keep the text (pass it with std::move to spare a copy).
ReplyRows ReadReplyRows(std::string addressData);

}  // namespace kestro
