#pragma once
// One address search on the lookup server: the request to /AppQueryData.aspx, the reply's header
// fields, and the account changes the server announces. The rows stay in AddressData for the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/definition_store.h"
#include "server/identity.h"
#include "server/program_identity.h"
#include "server/server_link.h"
#include "server/talk_to_server.h"

namespace kestro {

// The change-password step after the server refused a wrong password: the change-password dialog,
// shown modally while the main window is hidden. True when the user changed the password (the new
// one is then in the identity).
class ChangePasswordStep {
public:
    virtual ~ChangePasswordStep() = default;
    virtual bool ChangePassword() = 0;
};

// The advanced search's check of its lookup lists against the version a search reply announces.
class LookupListCheck {
public:
    virtual ~LookupListCheck() = default;
    virtual void CheckForAddressUpdates(const std::string& lookupListVersion) = 0;
};

// The main window's choices that shape the request.
struct QueryOptions {
    bool Thoroughfare = false;   // the thoroughfare menu item, or a command asking for thoroughfare data
    bool ExtraDataFlag = false;  // the extra record fields
    std::string HostTag;         // sent as the ho value, even when empty
};

// What a search works with.
struct QueryServices {
    ServerLink& link;
    IdentityClass& identity;
    ProgramIdentityClass& programIdentity;
    TalkToServerClass& talk;
    DefinitionStore& definitions;
    ChangePasswordStep& changePassword;
    QueryOptions options;
};

class Querydata {
public:
    // In.
    std::string Postcode;
    std::string Building;
    std::string County;
    std::string Town;
    std::string Organisation;
    std::string Street;
    std::string Country;
    // Out: the reply's fields of the same names.
    std::string CompanyName;  // decoded
    std::int32_t CreditsLeft = 0;
    double CurrentProgVersionNo = 0;
    double CurrentDefVersionNo = 0;
    std::string ref3;  // decoded
    std::int32_t DaysToExpire = 0;
    std::int32_t CreditsToExpire = 0;
    std::string CO_COUNTRY;
    std::int32_t CO_Domain_ID = 0;
    std::string Credits_Display_Text;
    std::int32_t Credits_Display_Color = 0;
    std::int32_t Credits_Display_Size = 0;
    std::int32_t Credits_Display_ShowButton = 0;
    std::int16_t Credits_Display_Bold = 0;
    std::string Pop_Message;
    std::string SmallMessageLine;
    std::string SmallMessageLineLink;
    std::string CountryLicienceOptions;
    std::string CountryLicienceDescription;
    std::string Desc1;
    std::string Desc2;
    std::string AddressData;
    std::string Charged;
    // The reply's BuyMoreCredits, on its way to the identity.
    std::string BuyMoreCredits;
    // The text of the last reply as read (refused ones too); empty when no reply came.
    std::string ReplyText;

    // The search itself (the method the class is named after; a C++ member can't share that name).
    // password and accountNumber are in and out: a changed password and the reply's COID come back.
    // succeeded is true only when the server confirmed the search and sent no pop-up message.
    void Run(QueryServices& services, const std::string& userName, std::string& password,
             std::int32_t& accountNumber, LookupListCheck* advancedSearch, bool checkLookupLists,
             bool& succeeded);

    // The request address; cleans Postcode of shifted digits first (stored back).
    std::string BuildRequest(const std::string& base, const std::string& userName,
                             const std::string& password, std::int32_t accountNumber, double programVersion,
                             int applicationNumber, const QueryOptions& options);
    // Reads every header field of a reply into the properties; returns the reply's COID when it
    // holds a whole number.
    std::optional<std::int32_t> ReadReply(std::string_view reply);
};

// The user's search text with the shifted digits of a UK keyboard put back: "!" 1, double quote 2,
// "£" 3, "$" 4, "%" 5, "^" 6, "&" 7, "(" 9, ")" 0. "*" stays.
std::string RestoreShiftedDigits(std::string text);

}  // namespace kestro
