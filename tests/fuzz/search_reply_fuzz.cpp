// A search reply from the lookup server: its header fields and the rows of its AddressData. The
// header reader looks for a field before the rows first, and the row reader takes records of the
// server's own layout in one pass; both must give what reading the whole text by the tag rules gives.
#include <string>
#include <string_view>

#include "common/text_utils.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "lookup/querydata.h"
#include "lookup/reply_rows.h"
#include "server/scramble.h"

namespace {

using kestro::fuzz::PlainBetweenTags;
using kestro::fuzz::PlainElement;

// The rows as the general reading finds them: record after record, then its id and line.
void CheckRows(const std::string& addressData) {
    const kestro::ReplyRows read = kestro::ReadReplyRows(addressData);
    std::string_view data = addressData;
    std::size_t index = 0;
    std::size_t listed = 0;
    bool thoroughfare = false;
    bool tooMany = false;
    for (;;) {
        std::string_view record = PlainBetweenTags("<record>", data, "</record>", true);
        if (record.empty()) break;
        const std::string_view id = PlainBetweenTags("<id>", record, "</id>", true);
        const std::string_view line = PlainBetweenTags("<Line>", record, "</Line>", true);
        if (index >= kestro::RecordIdTable::kSlots) {
            tooMany = true;
            break;
        }
        FUZZ_CHECK_EQ(read.ids.At(index), id);
        if (line.find('|') != std::string_view::npos) {
            FUZZ_CHECK(read.thoroughfare.has_value());
            FUZZ_CHECK_EQ(read.thoroughfare->id, id);
            FUZZ_CHECK_EQ(read.thoroughfare->Line, line);
            thoroughfare = true;
            index = 1;
            break;
        }
        FUZZ_CHECK(listed < read.rows.size());
        FUZZ_CHECK_EQ(read.rows.id(listed), id);
        FUZZ_CHECK_EQ(read.rows.Line(listed), kestro::TrimBlanks(line));
        ++listed;
        ++index;
    }
    FUZZ_CHECK(thoroughfare == read.thoroughfare.has_value());
    FUZZ_CHECK(read.rows.size() == listed);
    FUZZ_CHECK(read.count == index);
    FUZZ_CHECK(read.tooManyRows == tooMany);
    FUZZ_CHECK(tooMany == !read.error.empty());
}

std::string Decoded(const std::string& text) {
    const kestro::ScrambleResult plain = kestro::DecodeString(text);
    return plain.ok ? plain.text : text;
}

}  // namespace

KESTRO_FUZZ_TARGET(search_reply) {
    const std::string reply(kestro::fuzz::InputText(data, size));
    kestro::Querydata query;
    query.ReadReply(reply);
    const std::pair<const char*, const std::string*> texts[] = {
        {"CO_COUNTRY", &query.CO_COUNTRY},
        {"Credits_Display_Text", &query.Credits_Display_Text},
        {"Pop_Message", &query.Pop_Message},
        {"SmallMessageLine", &query.SmallMessageLine},
        {"SmallMessageLineLink", &query.SmallMessageLineLink},
        {"CountryLicienceDescription", &query.CountryLicienceDescription},
        {"CountryLicienceOptions", &query.CountryLicienceOptions},
        {"Desc1", &query.Desc1},
        {"Desc2", &query.Desc2},
        {"AddressData", &query.AddressData},
        {"Charged", &query.Charged},
        {"BuyMoreCredits", &query.BuyMoreCredits},
    };
    for (const auto& [name, value] : texts) FUZZ_CHECK_EQ(*value, PlainElement(reply, name));
    FUZZ_CHECK_EQ(query.CompanyName, Decoded(PlainElement(reply, "CompanyName")));
    FUZZ_CHECK_EQ(query.ref3, Decoded(PlainElement(reply, "ref3")));

    CheckRows(query.AddressData);
    CheckRows(reply);
    return 0;
}
