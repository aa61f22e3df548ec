#pragma once
// The account this installation works under, kept in License.xml in the program directory, and the
// creation of a new account on the server.
#include <cstdint>
#include <string>

#include "common/services.h"

namespace kestro {

struct ServerLink;

inline constexpr const char* kLicenseFile = "License.xml";

class IdentityClass {
public:
    explicit IdentityClass(Services& services) : services_(services) {}

    std::int32_t COID = 0;
    std::string CO_e_mail_address;
    std::string CO_Password;  // plain in memory, scrambled in the file
    std::string CO_COMPANY;
    std::string CO_LINE1;
    std::string CO_LINE2;
    std::string CO_LINE3;
    std::string CO_TOWN;
    std::string CO_COUNTY;
    std::string CO_POSTCODE;
    std::string CO_COUNTRY;         // "UK" or "US"
    std::int32_t CO_Domain_ID = 0;  // 1 UK postcodes, 2 US ZIP codes
    std::int32_t CO_Source_ID = 0;  // how the user heard of the service; not stored in the file
    std::string CO_Contact_Name;    // not stored in the file
    std::int32_t Dealer_ID = 0;
    std::int16_t CustomerChargeOption = 0;
    std::string BuyMoreCreditsURL;
    std::int16_t UseThorughfareLicense = 0;
    bool AccountCreated = false;

    // Reads License.xml. False (fields untouched, error logged) when the file is missing. A file cut
    // short or holding non-numbers loads what it can: a missing text field becomes empty, a number
    // that does not convert keeps its value (Dealer_ID: the leading digits, else 0).
    bool load();
    // Writes License.xml in its fixed layout, replacing the old file in one step, so that a failed
    // write keeps the previous file. False when it could not be written (no message). The values
    // go in unescaped and are read back by the first occurrence of their tags, so a value holding
    // "<" or ">" refuses the save (logged), and the previous file stays.
    bool Save();
    // The text Save writes (without the lines of refused values).
    std::string LicenseText() const;
    // Where the account is read from: the user's own License.xml, else the one an administrator
    // placed in the program folder for everyone.
    std::string LicensePath() const;
    // Where Save writes it: always the user's own.
    std::string LicenseSavePath() const;

    // Takes a text value of a server reply into a field of the account. A value holding "<" or ">"
    // would carry elements of its own into License.xml (an e-mail address holding
    // "<CO_Password>..." set the password once the file was read again): it is refused, the field
    // keeps its value, and the error log names the tag. Line breaks are dropped from a value taken,
    // as reading the file again would drop them. True when taken.
    bool TakeFromReply(const char* tag, const std::string& value, std::string& field);

    // Asks the server to open an account from the fields; htmlMail is 0 or 1. True when the server
    // confirmed it; COID then holds the new account number.
    bool CreateNewAccount(int htmlMail, ServerLink& link);
    // The account-creation address CreateNewAccount sends.
    std::string CreateAccountAddress(const std::string& base, int htmlMail) const;

private:
    Services& services_;
};

}  // namespace kestro
