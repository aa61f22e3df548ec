#pragma once
// The full record of a listed address, from the lookup server: the request address and the reading
// of the reply's record text into the address.
#include <cstdint>
#include <optional>
#include <string>

#include "lookup/address_record.h"
#include "server/talk_to_server.h"

namespace kestro {

// The values of one record request.
struct RecordRequest {
    std::string base;  // the request base address of the server
    std::int32_t accountNumber = 0;
    std::string password;
    std::string userName;  // the Windows user name
    long applicationNumber = 0;  // the matched definition's number
    double programVersion = 0.0;
    std::string hostTag;
    bool extraData = false;
    std::string recordId;
};

// base/AppQueryGetRecord.aspx?co=&ps=&us=&ap=&cu=UK&sv=&ho=&ex=&id=, keys in this order, every
// value percent-encoded; co, ps and us scrambled. The country is always UK, also for ZIP codes;
// ex is "PZ" when the extra fields are asked for.
std::string RecordRequestAddress(const RecordRequest& request);

// How a record is read: US records carry the town, county and postcode as the attributes city,
// state and zip4; the country is read from the record only when the Country_US option is "YES",
// otherwise countryUK is used.
struct RecordReading {
    bool us = false;
    bool countryFromRecord = false;
    std::string countryUK;
    bool extraData = false;  // read the extra fields too
};

// The text inside <record> of a reply; nothing when the reply holds no record element.
std::optional<std::string> RecordText(const std::string& reply);

// The address fields of a record text (first occurrence each, empty when missing). Values are
// kept exactly as the server sent them.
AddressRecord ReadRecord(const std::string& recordText, const RecordReading& reading);

// Fetches a request address; the reply text, or nothing when no reply came (the user has been told).
class RecordFetcher {
public:
    virtual ~RecordFetcher() = default;
    virtual std::optional<std::string> Fetch(const std::string& address) = 0;
};

// The fetch through the server requests: any reply but the time-out counts, the server's Confirm
// is not examined; a time-out shows the internet advice (unless STOP ended it).
class ServerRecordFetcher : public RecordFetcher {
public:
    explicit ServerRecordFetcher(TalkToServerClass& talk) : talk_(talk) {}
    std::optional<std::string> Fetch(const std::string& address) override;

private:
    TalkToServerClass& talk_;
};

}  // namespace kestro
