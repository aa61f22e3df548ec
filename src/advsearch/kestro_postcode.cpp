/*
 * Builds the advanced-search request, sends it and reads the reply into the public fields, then
 * hands out the reply's items one by one. A search clears every field first; a time-out only sets
 * TimedOut. Otherwise ReadXMLToRecords keeps the whole reply in records_, with position_ and
 * recordsEnd_ marking the part inside <records>. GetFullAddressLineForSelectionAdv moves position_
 * forward through that part, so each item comes once until the next reply is read.
 */
#include "advsearch/kestro_postcode.h"

#include <algorithm>
#include <utility>

#include "common/machine_names.h"
#include "common/numbers.h"
#include "common/tags.h"
#include "common/text_utils.h"
#include "server/request_address.h"
#include "server/transport.h"

namespace kestro {

namespace {

bool IsLayoutBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

std::string KestroPostCode::AdvancedRequest(const AdvancedCriteria& c) const {
    // Every value is percent-encoded: an "&" or "=" in an organisation's name reaches the server as
    // typed instead of adding a parameter of its own.
    RequestAddress address(base_ + kAdvancedSearchPage);
    address.Add("coid", identity_.COID).Add("ps", identity_.CO_Password);
    const std::pair<const char*, const std::string*> criteria[] = {
        {"company", &c.Organisation}, {"house", &c.Building},   {"street", &c.Street},
        {"town", &c.Town},            {"county", &c.County},     {"postcodearea", &c.PostcodeArea},
    };
    for (const auto& [key, value] : criteria) {
        // A criterion left empty sends no parameter: with only Town set the query holds coid, ps,
        // town and username.
        if (!value->empty()) address.Add(key, *value);
    }
    address.Add("username", UserNameText(link_.services.system));
    return address.Text();
}

bool KestroPostCode::GetFullAddressToListAdv(const std::string& company, const std::string& house,
                                             const std::string& street, const std::string& town,
                                             const std::string& county, const std::string& postcodeArea) {
    // The arguments fill the criteria in member order, so company becomes Organisation and house
    // becomes Building.
    return GetFullAddressToListAdv(AdvancedCriteria{company, house, street, town, county, postcodeArea});
}

bool KestroPostCode::GetFullAddressToListAdv(const AdvancedCriteria& criteria) {
    link_.services.state.CurrentStep = "GetFullAddressToListAdv";
    Clear();
    std::string reply = GetDataFromHTTPRequest(AdvancedRequest(criteria));
    // On a time-out the fields stay as Clear left them, with only TimedOut set.
    if (reply == kTimeOutReply) {
        TimedOut = true;
        return false;
    }
    ReadXMLToRecords(std::move(reply));
    return Confirmed;
}

std::string KestroPostCode::GetDataFromHTTPRequest(const std::string& address) {
    // The request itself offers the internet advice after a time-out and logs the address with its
    // password masked.
    std::string reply;
    if (!talk_.RequestInformationFromServer(address, reply, true)) return kTimeOutReply;
    return reply;
}

void KestroPostCode::Clear() {
    RecordCount = 0;
    Confirmed = false;
    PopMessage.clear();
    LookupListVersion.clear();
    CreditsDisplayText.clear();
    ErrorMessage.clear();
    TimedOut = false;
    records_.clear();
    position_ = 0;
    recordsEnd_ = 0;
}

void KestroPostCode::ReadXMLToRecords(std::string reply) {
    // Clearing here too lets a reply be read without a search, and drops TimedOut and earlier
    // records.
    Clear();
    const std::string_view text = reply;
    if (text.find("<confirm>") != std::string_view::npos) {
        Confirmed = UpperAscii(ElementValue(text, "confirm")) == "YES";
        PopMessage = ElementValue(text, "pop_message");
        LookupListVersion = ElementValue(text, "lookuplistversion");
        CreditsDisplayText = ElementValue(text, "credits_display_text");
        ErrorMessage = ElementValue(text, "errormessage");
    } else {
        ErrorMessage = reply;
    }
    // Read whether or not the reply confirmed; absent or not a whole number gives 0.
    RecordCount = WholeNumber32(ElementValue(text, "recordcount")).value_or(0);
    // The records stay where they are in the reply: the walk moves a position through them.
    std::string_view rest = text;
    const std::string_view records = ViewBetweenTags("<records>", rest, "</records>", false);
    // No records element, or an empty one: position_ and recordsEnd_ stay 0, so the walk finds
    // nothing.
    if (records.empty()) return;
    // Offsets rather than a view are kept because moving reply into records_ may move its bytes;
    // the offsets stay valid since the text is the same.
    position_ = static_cast<std::size_t>(records.data() - text.data());
    recordsEnd_ = position_ + records.size();
    records_ = std::move(reply);
}

AdvancedItem KestroPostCode::GetFullAddressLineForSelectionAdv() {
    const std::string_view all = std::string_view(records_).substr(0, recordsEnd_);
    AdvancedItem item;
    while (position_ < recordsEnd_) {
        const std::size_t close = all.find('>', position_);
        if (close == std::string_view::npos) break;
        // The character before the first ">" tells the kind; only an item's own start tag counts, so
        // that an end tag or a stray <id> can't send the walk to a later heading or line.
        const char kind = close >= position_ + 2 && all[close - 2] == '<' ? all[close - 1] : '\0';
        if (kind != 'h' && kind != 'l') {
            position_ = close + 1;
            continue;
        }
        const std::string_view endTag = kind == 'h' ? "</h>" : "</l>";
        const std::size_t start = close + 1;
        // A missing end tag makes find return npos, so the text runs to the end of the records.
        const std::size_t end = std::min(all.find(endTag, start), all.size());
        item.Kind = std::string(1, kind);
        item.Text = std::string(TrimBlanks(all.substr(start, end - start)));
        position_ = std::min(end + endTag.size(), all.size());
        if (kind == 'l') {
            std::size_t next = position_;
            while (next < all.size() && IsLayoutBlank(all[next])) ++next;
            // Only an <id> right after the line, past blanks, belongs to it; otherwise Id stays
            // empty and the position stays after the line's end tag.
            if (all.compare(next, 4, "<id>") == 0) {
                const std::size_t idStart = next + 4;
                const std::size_t idEnd = std::min(all.find("</id>", idStart), all.size());
                item.Id = std::string(all.substr(idStart, idEnd - idStart));
                // Five is the length of "</id>", so the position moves past it.
                position_ = std::min(idEnd + 5, all.size());
            }
        }
        return item;
    }
    // No '>' is left: later calls return an empty item at once.
    position_ = recordsEnd_;
    return item;
}

bool KestroPostCode::GetFullAddressRecordByAddressID(const std::string& id) {
    selectionError_.clear();
    if (!selection_) {
        selectionError_ = "The address selection is not available.";
        return false;
    }
    return selection_(id, selectionError_);
}

}  // namespace kestro
