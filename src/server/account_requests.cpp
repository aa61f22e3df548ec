// The account requests: opening an account (its address), changing the e-mail address, the password
// and the charging option, and fetching an existing account into the identity. Each carries the
// account's password or details, so each goes to the secure (HTTPS) base address.
#include <cstdint>
#include <utility>

#include "common/numbers.h"
#include "server/reply_element.h"
#include "server/request_address.h"
#include "server/scramble.h"
#include "server/talk_to_server.h"

namespace kestro {

std::string TalkToServerClass::getCreateAccountURL() const {
    return link_.addresses.SecureBaseAddress() + "/CreateAccount.aspx?";
}

std::string TalkToServerClass::ChangeAddressAddress(const std::string& value) const {
    return RequestAddress(link_.addresses.SecureBaseAddress() + "/ChangeAddress.aspx?")
        .Add("COID", identity_.COID)
        .Add("DO", identity_.CO_Domain_ID)
        .Add("Ps", ScrambledValue(value))
        // The account's password, without which the server changes nothing. The key differs from the
        // new address's only in case, as the server reads them.
        .Add("ps", ScrambledValue(identity_.CO_Password))
        .Text();
}

bool TalkToServerClass::ChangeAddress(const std::string& value) {
    link_.services.state.CurrentStep = "ChangeAddress";
    std::string reply;
    if (!RequestInformationFromServer(ChangeAddressAddress(value), reply, false)) return false;
    identity_.CO_e_mail_address = value;
    identity_.Save();
    return true;
}

std::string TalkToServerClass::ChangePasswordAddress(const std::string& oldPassword,
                                                     const std::string& newPassword) const {
    return RequestAddress(link_.addresses.SecureBaseAddress() + "/ChangePassword.aspx?")
        .Add("COID", identity_.COID)
        .Add("Ps", ScrambledValue(oldPassword))
        .Add("Nw", ScrambledValue(newPassword))
        .Add("DO", identity_.CO_Domain_ID)
        .Text();
}

bool TalkToServerClass::ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
    link_.services.state.CurrentStep = "ChangePassword";
    std::string reply;
    if (!RequestInformationFromServer(ChangePasswordAddress(oldPassword, newPassword), reply, false))
        return false;
    identity_.CO_Password = newPassword;
    identity_.Save();
    return true;
}

void TalkToServerClass::ChangePaymentStatus(int option) {
    identity_.CustomerChargeOption = static_cast<std::int16_t>(option);
    identity_.Save();
}

std::string TalkToServerClass::ExistingAccountAddress(const std::string& coid,
                                                      const std::string& password) const {
    return RequestAddress(link_.addresses.SecureBaseAddress() + "/GetExistingAccount.aspx?")
        .Add("COID", ScrambledValue(coid))
        .Add("Ps", ScrambledValue(password))
        .Text();
}

bool TalkToServerClass::GetExitistingAccount(const std::string& coid, const std::string& password) {
    link_.services.state.CurrentStep = "GetExitistingAccount";
    std::string reply;
    if (!RequestInformationFromServer(ExistingAccountAddress(coid, password), reply, false)) return false;
    IdentityClass& id = identity_;
    if (const auto number = WholeNumber32(coid)) id.COID = *number;
    id.CO_Password = password;
    const std::string company = ReplyElement(reply, "CO_COMPANY");
    const ScrambleResult plainCompany = DecodeString(company);
    // A text value holding "<" or ">" is refused and its field keeps its value (TakeFromReply).
    id.TakeFromReply("CO_COMPANY", plainCompany.ok ? plainCompany.text : company, id.CO_COMPANY);
    // A whole number that does not convert leaves its field as it was.
    if (const auto v = WholeNumber16(ReplyElement(reply, "CO_CustomerChargeOption")))
        id.CustomerChargeOption = *v;
    const std::pair<const char*, std::string*> texts[] = {
        {"CO_COUNTY", &id.CO_COUNTY},       {"CO_COUNTRY", &id.CO_COUNTRY},
        {"CO_e_mail_address", &id.CO_e_mail_address},
        {"CO_LINE1", &id.CO_LINE1},         {"CO_LINE2", &id.CO_LINE2},
        {"CO_LINE3", &id.CO_LINE3},         {"CO_TOWN", &id.CO_TOWN},
        {"CO_Contact_Name", &id.CO_Contact_Name}, {"CO_POSTCODE", &id.CO_POSTCODE},
    };
    for (const auto& [tag, field] : texts) id.TakeFromReply(tag, ReplyElement(reply, tag), *field);
    if (const auto v = WholeNumber32(ReplyElement(reply, "CO_Domain_ID"))) id.CO_Domain_ID = *v;
    if (const auto v = WholeNumber32(ReplyElement(reply, "CO_Source_ID"))) id.CO_Source_ID = *v;
    if (const auto v = WholeNumber32(ReplyElement(reply, "CO_REID"))) id.Dealer_ID = *v;
    id.Save();
    return true;
}

}  // namespace kestro
