/*
 * Builds the address of a record request, checks a reply for a record element and reads that
 * record's fields into an AddressRecord. ServerRecordFetcher sends the address through the server
 * talk object and hands back the reply as it came.
 */
#include "delivery/record_fetch.h"

#include "common/numbers.h"
#include "common/tags.h"
#include "server/request_address.h"

namespace kestro {

std::string RecordRequestAddress(const RecordRequest& r) {
    RequestAddress address(r.base + "/AppQueryGetRecord.aspx");
    address.Add("co", ScrambledValue(std::to_string(r.accountNumber)))
        .Add("ps", ScrambledValue(r.password))
        .Add("us", ScrambledValue(r.userName))
        .Add("ap", r.applicationNumber)
        .Add("cu", "UK")
        .Add("sv", ShortestDecimal(r.programVersion))
        .Add("ho", r.hostTag)
        .Add("ex", r.extraData ? "PZ" : "")
        .Add("id", r.recordId);
    return address.Text();
}

std::optional<std::string> RecordText(const std::string& reply) {
    const std::size_t start = reply.find("<record>");
    // Only the first "<record>" is searched, and a "</record>" must follow it; otherwise the
    // result is nothing, even when a closing tag stands earlier.
    if (start == std::string::npos || reply.find("</record>", start) == std::string::npos) return std::nullopt;
    return GetBetweenTags("<record>", reply, "</record>");
}

AddressRecord ReadRecord(const std::string& recordText, const RecordReading& reading) {
    const auto element = [&](std::string_view name) { return ElementValue(recordText, name); };
    const auto attribute = [&](std::string_view name) { return AttributeValue(recordText, name); };
    AddressRecord a;
    a.organisation = element("organisation");
    a.line1 = element("line1");
    a.line2 = element("line2");
    a.line3 = element("line3");
    if (reading.us) {
        a.town = attribute("city");
        a.county = attribute("state");
        a.postcode = attribute("zip4");
    } else {
        a.town = element("town");
        a.county = element("county");
        a.postcode = element("postcode");
    }
    a.country = reading.countryFromRecord ? element("country") : reading.countryUK;
    if (reading.extraData) {
        for (std::size_t i = 0; i < kAddressRecordExtraNames.size(); ++i) {
            // The extras are filled by index, so each slot of a.extras matches the name at the
            // same place in kAddressRecordExtraNames.
            a.extras[i] = element(kAddressRecordExtraNames[i]);
        }
    }
    return a;
}

std::optional<std::string> ServerRecordFetcher::Fetch(const std::string& address) {
    std::string reply;
    // Any reply for which the request returns true is passed on unchecked; only a false return
    // gives nothing.
    if (!talk_.RequestInformationFromServer(address, reply, true)) return std::nullopt;
    return reply;
}

}  // namespace kestro
