// The account pages: opening an account, reading it back, changing its e-mail address and password,
// the account's web pages; and the account check every charged page makes.
#include <string>

#include "client_address.h"
#include "html_page.h"
#include "lookup_service.h"
#include "query.h"
#include "refusal.h"
#include "reply_writer.h"
#include "schema.h"
#include "server/scramble.h"

namespace kestro::lookup {

namespace {

// Credits a new account starts with.
constexpr std::int64_t kTrialCredits = 20;

// One answer for an unknown account and a wrong password, so that the account numbers in use can't
// be told from the reply. It holds "Incorrect Password", at which the client offers to change the
// password it keeps.
const char kLoginRefused[] = "Incorrect Password or account number. Please try again.";
// A back-off has words of its own: the program shows them as they are, and does not take them for a
// wrong stored password. An unknown account backs off as a known one does, so this tells nothing
// about the numbers in use either.
const char kAccountBackingOff[] =
    "Too many failed logins to this account. Please wait a few minutes and try again later.";
const char kAddressBackingOff[] =
    "Too many failed logins from your address. Please wait a few minutes and try again later.";

// Account values come from users; they must be readable back by tag and scramble-able.
std::string AccountValue(const std::string& value, const char* what) {
    if (value.size() > 200) throw Refusal(200, std::string("The ") + what + " is too long.");
    if (value.find_first_of("<>") != std::string::npos)
        // Named in words: the reply's text may not hold the signs themselves (they would open tags).
        throw Refusal(200, std::string("The ") + what + " may not hold the signs less-than or greater-than.");
    if (!EncodeString(value).ok) throw Refusal(200, std::string("The ") + what + " holds characters that are not allowed.");
    return value;
}

}  // namespace

std::shared_ptr<const Account> LookupService::CheckedAccount(Connection& db, std::int64_t coid,
                                                            const std::string& password, const ServiceRequest& r) {
    const auto now = FailureBackoff::Clock::now();
    const std::string accountKey = std::to_string(coid), client = ClientKey(r.clientAddress);
    // The account's back-off is looked at before the password: while it lasts no guess is checked,
    // the right one included (a guesser would otherwise learn when a guess is right). The address's
    // back-off is looked at only after a wrong password: one address may be an office behind one
    // router, where one person's failures must not lock the others out of their own accounts. A
    // guesser at that address still meets each account's back-off.
    if (!accountFailures_.MayTry(accountKey, now)) throw Refusal(200, kAccountBackingOff);
    const PasswordDigest digest = DigestPassword(password);
    // The account as kept (read on a miss), or the kept account when this password was verified for it.
    auto keptAccount = [&](bool& verified) {
        // A miss reads the database under the lock, so that a change of the account committed
        // meanwhile (which forgets it afterwards) can't leave the old values kept.
        std::lock_guard<std::mutex> lock(accountsMutex_);
        auto it = accounts_.find(coid);
        if (it == accounts_.end()) {
            if (auto found = FindAccount(db, coid))
                it = accounts_.emplace(coid, KeptAccount{std::make_shared<const Account>(std::move(*found))}).first;
        }
        if (it == accounts_.end()) return std::shared_ptr<const Account>();
        verified = it->second.verified && SameDigest(it->second.password, digest);
        return it->second.account;
    };
    bool verified = false;
    std::shared_ptr<const Account> account = keptAccount(verified);
    if (verified) return account;
    std::lock_guard<std::mutex> checking(checkMutexes_[static_cast<std::uint64_t>(coid) % checkMutexes_.size()]);
    account = keptAccount(verified);
    if (verified) return account;
    // A check made meanwhile may have closed the account.
    if (!accountFailures_.MayTry(accountKey, now)) throw Refusal(200, kAccountBackingOff);
    // The slow check runs outside the accounts' lock; an unknown account costs the same time.
    const bool right = account ? VerifyPassword(account->passwordHash, password) : (VerifyNothing(password), false);
    if (!right) {
        // A wrong password from an address backing off is told as the back-off, so that the user
        // learns to wait rather than to change the password the program keeps.
        const bool addressOpen = addressFailures_.MayTry(client, now);
        accountFailures_.Failed(accountKey, now);
        addressFailures_.Failed(client, now);
        throw Refusal(200, addressOpen ? kLoginRefused : kAddressBackingOff);
    }
    accountFailures_.Succeeded(accountKey);
    std::lock_guard<std::mutex> lock(accountsMutex_);
    const auto it = accounts_.find(coid);
    // Kept only while the account is the one verified (a change meanwhile forgot it).
    if (it != accounts_.end() && it->second.account == account) {
        it->second.verified = true;
        it->second.password = digest;
    }
    return account;
}

void LookupService::ForgetAccount(std::int64_t coid) {
    std::lock_guard<std::mutex> lock(accountsMutex_);
    accounts_.erase(coid);
}

ServiceReply LookupService::ChangeAddress(const Query& q, const ServiceRequest& r) {
    // The new address comes as "Ps" and the account's password as "ps".
    const std::int64_t coid = q.Number("COID");
    const std::string email = AccountValue(q.PlainExact("Ps"), "e-mail address");
    if (email.find('@') == std::string::npos) throw Refusal(200, "Please enter a valid e-mail address.");
    auto db = pool_.Acquire();
    CheckedAccount(*db, coid, q.PlainExact("ps"), r);
    std::lock_guard<std::mutex> write(writeMutex_);
    if (!SetEmail(*db, coid, email)) throw Refusal(200, "Account " + std::to_string(coid) + " not found.");
    ForgetAccount(coid);
    return Xml().Add("Confirm", "Yes").Add("ErrorMessage", "").Reply();
}

ServiceReply LookupService::ChangePassword(const Query& q, const ServiceRequest& r) {
    const std::int64_t coid = q.Number("COID");
    const std::string oldPassword = q.Plain("Ps");
    const std::string newPassword = AccountValue(q.Plain("Nw"), "new password");
    if (newPassword.empty()) throw Refusal(200, "Please enter a new password.");
    auto db = pool_.Acquire();
    CheckedAccount(*db, coid, oldPassword, r);
    const std::string hash = HashPassword(newPassword);
    std::lock_guard<std::mutex> write(writeMutex_);
    Transaction t(*db);
    SetPasswordHash(*db, coid, hash);
    // The demo account's password as generated is no longer its password.
    if (MetaValue(*db, kMetaDemoCoid) == std::to_string(coid)) SetMetaValue(*db, kMetaDemoPassword, "");
    t.Commit();
    ForgetAccount(coid);
    // Whoever logged in to the web pages with the old password is logged out.
    sessions_.CloseAccount(coid);
    return Xml().Add("Confirm", "Yes").Add("ErrorMessage", "").Reply();
}

ServiceReply LookupService::GetExistingAccount(const Query& q, const ServiceRequest& r) {
    const std::int64_t coid = q.PlainNumber("COID");
    const std::string password = q.Plain("Ps");
    auto db = pool_.Acquire();
    const auto checked = CheckedAccount(*db, coid, password, r);
    const Account& a = *checked;
    Xml xml;
    xml.Add("Confirm", "Yes").Add("ErrorMessage", "").Add("COID", a.coid);
    xml.Add("CO_COMPANY", Scrambled(a.company)).Add("CO_CustomerChargeOption", a.chargeOption);
    xml.Add("CO_COUNTY", a.county).Add("CO_COUNTRY", a.country).Add("CO_Domain_ID", a.domain);
    xml.Add("CO_e_mail_address", a.email).Add("CO_LINE1", a.line1).Add("CO_LINE2", a.line2);
    xml.Add("CO_LINE3", a.line3).Add("CO_TOWN", a.town).Add("CO_Contact_Name", a.contact);
    xml.Add("CO_POSTCODE", a.postcode).Add("CO_Source_ID", a.source).Add("CO_REID", a.dealer);
    return xml.Reply();
}

ServiceReply LookupService::CreateAccount(const Query& q, const ServiceRequest& r) {
    Account a;
    a.source = q.NumberOr("SID", 0);
    a.domain = q.NumberOr("DID", 1);
    if (a.domain != 1 && a.domain != 2) throw Refusal(200, "Please choose UK postcodes or US ZIP codes.");
    a.email = AccountValue(q.Plain("em"), "e-mail address");
    a.contact = AccountValue(q.Plain("ct"), "contact name");
    const std::string password = AccountValue(q.Plain("p"), "password");
    a.company = AccountValue(q.Plain("cp"), "company name");
    a.line1 = AccountValue(q.Plain("l1"), "address");
    a.line2 = AccountValue(q.Plain("l2"), "address");
    a.line3 = AccountValue(q.Plain("l3"), "address");
    a.town = AccountValue(q.Plain("t"), "town");
    a.county = AccountValue(q.Plain("co"), "county");
    a.postcode = AccountValue(q.Plain("zp"), "postcode");
    a.country = AccountValue(q.Plain("la"), "country");
    a.chargeOption = q.NumberOr("ch", 0);
    if (a.email.find('@') == std::string::npos) throw Refusal(200, "Please enter a valid e-mail address.");
    if (password.empty()) throw Refusal(200, "Please choose a password.");
    if (a.country.empty()) a.country = a.domain == 2 ? "US" : "UK";
    if (!newAccounts_.Take(ClientKey(r.clientAddress), HourlyQuota::Clock::now()))
        throw Refusal(200, "Too many accounts have been opened from your address. Please try again in an hour.");
    a.passwordHash = HashPassword(password);
    a.credits = kTrialCredits;
    auto db = pool_.Acquire();
    std::int64_t coid = 0;
    {
        std::lock_guard<std::mutex> write(writeMutex_);
        coid = InsertAccount(*db, a);
    }
    Xml xml;
    xml.Add("Confirm", "Yes");
    xml.Add("ErrorMessage", "Your account " + std::to_string(coid) + " is open, with " + std::to_string(kTrialCredits) +
                                " free lookup credits.");
    xml.Add("COID", coid);
    return xml.Reply();
}

ServiceReply LookupService::AccountPage(const std::string& title, const Query& q) {
    // The page where credits are bought: this server sells none, and shows what the page is for.
    std::string account = q.Text("ID");
    if (account.empty()) account = q.Text("id");
    return HtmlPage(title, "<p>Kestro reference lookup server.</p>\n" +
                               (account.empty() ? std::string() : "<p>Account reference: " + HtmlEscape(account) + "</p>\n"));
}

}  // namespace kestro::lookup
