#pragma once
// The advanced search on the lookup server's address service: the criteria request, the reply's
// fields, and the walk through its items (street headings and address lines with their ids).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/tags.h"
#include "server/identity.h"
#include "server/server_link.h"
#include "server/talk_to_server.h"

namespace kestro {

inline constexpr const char* kAdvancedSearchPage = "/xmlservice/SearchForAddressAdv.aspx";

// The criteria of one advanced search as the user typed or chose them.
struct AdvancedCriteria {
    std::string Organisation;
    std::string Building;  // building name or number
    std::string Street;
    std::string Town;
    std::string County;
    std::string PostcodeArea;
};

// One item of the reply's records: a heading ("h") or an address line ("l") with its identifier.
// Kind is empty when no item is left.
struct AdvancedItem {
    std::string Kind;
    std::string Text;
    std::string Id;  // lines only
    bool empty() const { return Kind.empty(); }
};

// The main window's address selection, asked to fetch and deliver the record of an identifier
// (paste button 0). True when it did; otherwise error holds what went wrong.
using AddressSelection = std::function<bool(const std::string& recordId, std::string& error)>;

class KestroPostCode {
public:
    KestroPostCode(ServerLink& link, TalkToServerClass& talk, IdentityClass& identity)
        : link_(link), talk_(talk), identity_(identity) {}

    // The reply's fields after a search.
    std::int32_t RecordCount = 0;
    bool Confirmed = false;  // <confirm> is "YES" in any case
    std::string PopMessage;
    std::string LookupListVersion;
    std::string CreditsDisplayText;
    std::string ErrorMessage;  // <errormessage>, or the whole reply when it has no <confirm>
    // No reply came (time-out or STOP); the internet advice has been offered, the fields are empty.
    bool TimedOut = false;

    // Takes the request base address the server requests use now (the test-server menu item may
    // have changed it since the last search).
    void Init() { Init(link_.addresses.BaseAddress()); }
    void Init(std::string baseAddress) { base_ = std::move(baseAddress); }

    // The request address for these criteria: empty criteria are left out, every value is
    // percent-encoded, the password goes as held (this service's protocol wants it unscrambled).
    std::string AdvancedRequest(const AdvancedCriteria& criteria) const;

    // Sends the request and reads the reply; true when the server confirmed.
    bool GetFullAddressToListAdv(const std::string& company, const std::string& house, const std::string& street,
                                 const std::string& town, const std::string& county,
                                 const std::string& postcodeArea);
    bool GetFullAddressToListAdv(const AdvancedCriteria& criteria);

    // Fills the fields from a reply; the records start again from the first item.
    void ReadXMLToRecords(std::string reply);

    // The next item of the records, empty when none is left. The records are read by a position
    // moving on through them, so walking all items costs time in proportion to their length. Markup
    // that is not an item's own start tag is passed over; a line's identifier is the <id> element
    // that follows it (blanks and line breaks between allowed), else the line has none; a value cut
    // off by the end of the reply runs to the end.
    AdvancedItem GetFullAddressLineForSelectionAdv();
    // What is left of the records.
    std::string_view Records() const {
        return std::string_view(records_).substr(position_, recordsEnd_ - position_);
    }

    // The address selection GetFullAddressRecordByAddressID hands identifiers to.
    void SetAddressSelection(AddressSelection selection) { selection_ = std::move(selection); }
    // Hands the identifier to the address selection; false (with LastSelectionError) when it
    // failed or none is set.
    bool GetFullAddressRecordByAddressID(const std::string& id);
    const std::string& LastSelectionError() const { return selectionError_; }

    // The reply text of a GET of address, or "TimeOut" when none came.
    std::string GetDataFromHTTPRequest(const std::string& address);
    // The tag reading every reply goes through, offered here as well; it only forwards.
    static std::string GetBetweenTags(std::string_view startTag, std::string& data, std::string_view endTag,
                                      bool consume, std::string_view defaultValue) {
        return kestro::GetBetweenTags(startTag, data, endTag, consume, defaultValue);
    }

private:
    void Clear();

    ServerLink& link_;
    TalkToServerClass& talk_;
    IdentityClass& identity_;
    std::string base_;
    std::string records_;
    std::size_t position_ = 0;    // the next item's place in records_
    std::size_t recordsEnd_ = 0;  // where the records end in records_ (the whole reply)
    AddressSelection selection_;
    std::string selectionError_;
};

}  // namespace kestro
