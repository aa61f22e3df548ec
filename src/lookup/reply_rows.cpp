#include "lookup/reply_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KESTRO_SSE2 1
#endif

#include "common/tags.h"
#include "common/text_utils.h"

namespace kestro {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

#ifdef KESTRO_SSE2
// Index of the lowest set bit of a non-zero mask (de Bruijn multiplication, any compiler).
std::size_t LowestBit(unsigned mask) {
    static const unsigned char kPosition[32] = {0,  1,  28, 2,  29, 14, 24, 3, 30, 22, 20, 15, 25, 17, 4,  8,
                                                31, 27, 13, 23, 21, 19, 16, 7, 26, 12, 18, 6,  11, 5,  10, 9};
    const std::uint32_t lowest = static_cast<std::uint32_t>(mask) & (~static_cast<std::uint32_t>(mask) + 1u);
    return kPosition[static_cast<std::uint32_t>(lowest * 0x077CB531u) >> 27];
}
#endif

// Position of the first "<" in the text, or npos. This runs over every id and line of a reply, so it
// looks at 16 bytes at a time where the processor can.
std::size_t FindOpenBracket(std::string_view text) {
    std::size_t i = 0;
#ifdef KESTRO_SSE2
    const __m128i openBracket = _mm_set1_epi8('<');
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const auto brackets = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, openBracket)));
        if (brackets != 0) return i + LowestBit(brackets);
    }
#endif
    for (; i < text.size(); ++i) {
        if (text[i] == '<') return i;
    }
    return std::string_view::npos;
}

// Tells whether parts of a text hold a "|", for parts asked about from the start of the text to its
// end. It looks ahead for the next "|" with memchr, so the whole text is searched about once instead
// of line by line.
class BarFinder {
public:
    explicit BarFinder(std::string_view text) : text_(text) {}

    bool In(std::string_view part) {
        if (part.empty()) return false;
        const auto start = static_cast<std::size_t>(part.data() - text_.data());
        if (!searched_ || next_ < start) {
            const void* hit = std::memchr(text_.data() + start, '|', text_.size() - start);
            next_ = hit == nullptr ? text_.size()
                                   : static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data());
            searched_ = true;
        }
        return next_ < start + part.size();
    }

private:
    std::string_view text_;
    std::size_t next_ = 0;  // position of the next "|" at or after the last part asked about
    bool searched_ = false;
};

// Reads the next record when it has the layout the server writes: "<record><id>X</id><Line>Y</Line>
// </record>" (line breaks or blanks before it allowed), where neither X nor Y holds a "<". For that
// layout the tag reads of ReadReplyRows give exactly X and Y (no other "</record>", "</id>" or
// "</Line>" can come first), so one pass over the record gives the same result. Anything else is
// left to the general reads: false, nothing consumed.
bool ReadPlainRecord(std::string_view& data, std::string_view& id, std::string_view& line) {
    static constexpr std::string_view kOpen = "<record><id>";
    static constexpr std::string_view kMiddle = "</id><Line>";
    static constexpr std::string_view kClose = "</Line></record>";
    std::size_t first = 0;
    while (first < data.size() && (data[first] == ' ' || data[first] == '\r' || data[first] == '\n' ||
                                   data[first] == '\t')) {
        ++first;
    }
    if (!StartsWith(data.substr(first), kOpen)) return false;
    const std::string_view idAndRest = data.substr(first + kOpen.size());
    const std::size_t idEnd = FindOpenBracket(idAndRest);
    if (idEnd == std::string_view::npos || !StartsWith(idAndRest.substr(idEnd), kMiddle)) return false;
    const std::string_view lineAndRest = idAndRest.substr(idEnd + kMiddle.size());
    const std::size_t lineEnd = FindOpenBracket(lineAndRest);
    if (lineEnd == std::string_view::npos || !StartsWith(lineAndRest.substr(lineEnd), kClose)) return false;
    id = idAndRest.substr(0, idEnd);
    line = lineAndRest.substr(0, lineEnd);
    data = lineAndRest.substr(lineEnd + kClose.size());
    return true;
}

}  // namespace

void ListedRows::Add(std::string_view id, std::string_view line) {
    const Row row{{chars_.size(), id.size()}, {chars_.size() + id.size(), line.size()}};
    chars_.append(id);
    chars_.append(line);
    rows_.push_back(row);
}

ReplyRows ReadReplyRows(std::string addressData) {
    ReplyRows result;
    // The shortest record that still lists a row is "<record>x</record>", so the text can't hold more
    // rows than this; room for them all at once spares the copies of a growing list.
    constexpr std::size_t kShortestRecord = sizeof("<record>x</record>") - 1;
    const std::size_t most = std::min(addressData.size() / kShortestRecord + 1, RecordIdTable::kSlots);
    result.ids.Reserve(most, addressData.size() / 8);
    result.rows = ListedRows(std::move(addressData));
    result.rows.Reserve(most);

    // Every id and line read is a part of the rows' own text.
    std::string_view data = result.rows.text();
    BarFinder bars(data);
    std::size_t index = 0;
    for (;;) {
        std::string_view id;
        std::string_view line;
        if (!ReadPlainRecord(data, id, line)) {
            std::string_view record = ViewBetweenTags("<record>", data, "</record>", true);
            if (record.empty()) break;
            id = ViewBetweenTags("<id>", record, "</id>", true);
            line = ViewBetweenTags("<Line>", record, "</Line>", true);
        }
        if (index >= RecordIdTable::kSlots) {
            result.tooManyRows = true;
            result.error = "The reply holds more than " + std::to_string(RecordIdTable::kSlots) +
                           " addresses; only the first " + std::to_string(RecordIdTable::kSlots) +
                           " are listed.";
            break;
        }
        result.ids.Set(index, id);
        if (bars.In(line)) {
            result.thoroughfare = AddressListEntry{std::string(id), std::string(line)};
            index = 1;
            break;
        }
        result.rows.AddFromText(id, TrimBlanks(line));
        ++index;
    }
    result.count = index;
    return result;
}

}  // namespace kestro
