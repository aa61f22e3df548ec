#include "server/identity.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/numbers.h"
#include "common/stopwatch.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "common/user_files.h"
#include "server/request_address.h"
#include "server/scramble.h"
#include "server/server_link.h"

namespace kestro {

namespace {

template <typename T>
void ReadWhole(std::string_view data, const char* tag, T& field,
               std::optional<T> (*convert)(std::string_view)) {
    // A value that does not convert leaves the field as it was.
    if (const auto value = convert(ElementValue(data, tag))) field = *value;
}

// The most characters of a server's page shown to the user.
constexpr std::size_t kPageTextLimit = 1000;

// A page of the server as plain text for a message box: its tags and the contents of its scripts
// and styles left out, each run of blanks and control characters one blank, cut after
// kPageTextLimit characters.
std::string PageAsText(std::string_view page) {
    const std::string upper = UpperAscii(page);
    std::string text;
    bool blank = false;
    std::size_t i = 0;
    // Bytes enough for kPageTextLimit characters of any length, and one more to know it was cut.
    const std::size_t enough = 4 * kPageTextLimit + 1;
    while (i < page.size() && text.size() < enough) {
        const char c = page[i];
        if (c == '<') {
            const std::size_t close = page.find('>', i);
            if (close == std::string_view::npos) break;
            std::size_t next = close + 1;
            // What a script or a style holds is no text for the reader.
            for (const char* element : {"SCRIPT", "STYLE"}) {
                if (upper.compare(i + 1, std::strlen(element), element) == 0) {
                    next = std::min(upper.find(std::string("</") + element, next), page.size());
                }
            }
            i = next;
            blank = !text.empty();
            continue;
        }
        ++i;
        if (static_cast<unsigned char>(c) <= ' ' || c == 127) {
            blank = !text.empty();
            continue;
        }
        if (blank) text += ' ';
        blank = false;
        text += c;
    }
    const std::string cut = FirstChars(text, static_cast<int>(kPageTextLimit));
    return cut.size() < text.size() ? cut + " ..." : cut;
}

ElementFile LicenseFile(const IdentityClass& id) {
    ElementFile file("data", "   ");
    file.Add("COID", std::to_string(id.COID));
    file.Add("CO_e_mail_address", id.CO_e_mail_address);
    file.Add("CO_Password", ScrambledValue(id.CO_Password));
    file.Add("CO_COMPANY", id.CO_COMPANY);
    file.Add("CO_LINE1", id.CO_LINE1);
    file.Add("CO_LINE2", id.CO_LINE2);
    file.Add("CO_LINE3", id.CO_LINE3);
    file.Add("CO_TOWN", id.CO_TOWN);
    file.Add("CO_COUNTY", id.CO_COUNTY);
    file.Add("CO_POSTCODE_ZIP", id.CO_POSTCODE);
    file.Add("CO_COUNTRY", id.CO_COUNTRY);
    file.Add("CO_Domain_ID", std::to_string(id.CO_Domain_ID));
    file.Add("CustomerChargeOption", std::to_string(id.CustomerChargeOption));
    file.Add("BuyMoreCreditsURL", id.BuyMoreCreditsURL);
    file.Add("UseThorughfareLicense", std::to_string(id.UseThorughfareLicense));
    file.Add("Dealer_ID", std::to_string(id.Dealer_ID));
    return file;
}

}  // namespace

std::string IdentityClass::LicenseSavePath() const { return UserFilePath(services_.state, kLicenseFile); }

std::string IdentityClass::LicensePath() const {
    return DefaultedFilePath(services_.files, services_.state, kLicenseFile);
}

bool IdentityClass::load() {
    services_.state.CurrentStep = "Identity load";
    const std::string path = LicensePath();
    if (!services_.files.Exists(path)) {
        WriteErrorLog(services_, "Cannot find " + path);
        return false;
    }
    // All lines joined without separators, as the file is read as one text.
    const std::string text = ReadTextFile(services_.files, path, "", "");
    const std::string_view data(text);
    ReadWhole(data, "COID", COID, &WholeNumber32);
    CO_e_mail_address = ElementValue(data, "CO_e_mail_address");
    const ScrambleResult password = DecodeString(ElementValue(data, "CO_Password"));
    if (password.ok) {
        CO_Password = password.text;
    } else {
        // A password the scrambling can't have made is unusable; it is left empty, so that the server
        // asks for the right one, rather than sent as nonsense.
        CO_Password.clear();
        WriteErrorLog(services_, "License.xml password unreadable", password.error);
    }
    CO_COMPANY = ElementValue(data, "CO_COMPANY");
    CO_LINE1 = ElementValue(data, "CO_LINE1");
    CO_LINE2 = ElementValue(data, "CO_LINE2");
    CO_LINE3 = ElementValue(data, "CO_LINE3");
    CO_TOWN = ElementValue(data, "CO_TOWN");
    CO_COUNTY = ElementValue(data, "CO_COUNTY");
    CO_POSTCODE = ElementValue(data, "CO_POSTCODE_ZIP");
    CO_COUNTRY = ElementValue(data, "CO_COUNTRY");
    ReadWhole(data, "CO_Domain_ID", CO_Domain_ID, &WholeNumber32);
    ReadWhole(data, "CustomerChargeOption", CustomerChargeOption, &WholeNumber16);
    Dealer_ID = LeadingNumber32(ElementValue(data, "Dealer_ID"));
    BuyMoreCreditsURL = ElementValue(data, "BuyMoreCreditsURL");
    ReadWhole(data, "UseThorughfareLicense", UseThorughfareLicense, &WholeNumber16);
    return true;
}

std::string IdentityClass::LicenseText() const { return LicenseFile(*this).Text(); }

bool IdentityClass::Save() {
    services_.state.CurrentStep = "Identity Save";
    // A password that can't be scrambled would be stored as nothing and lost: refuse the save, keeping
    // the file as it was.
    if (!CO_Password.empty() && ScrambledValue(CO_Password).empty()) return false;
    const ElementFile file = LicenseFile(*this);
    if (!file.Refused().empty()) {
        WriteErrorLog(services_, std::string(kLicenseFile) + " not written: <" + file.Refused().front() +
                                     "> holds \"<\" or \">\"");
        return false;
    }
    // Replaced in one step instead of deleted and rewritten: a crash or a full disk never leaves the
    // installation without its account.
    return services_.files.WriteAtomically(LicenseSavePath(), file.Text());
}

bool IdentityClass::TakeFromReply(const char* tag, const std::string& value, std::string& field) {
    if (HoldsTagCharacters(value)) {
        WriteErrorLog(services_, std::string("Account value refused: <") + tag + "> from the server holds \"<\" or \">\"");
        return false;
    }
    // License.xml holds one element a line and is read with its lines joined: a line break inside a
    // value would be gone once the file is read again, so it is gone now too.
    std::string taken;
    taken.reserve(value.size());
    for (const char c : value) {
        if (c != '\r' && c != '\n') taken += c;
    }
    field = std::move(taken);
    return true;
}

std::string IdentityClass::CreateAccountAddress(const std::string& base, int htmlMail) const {
    RequestAddress address(base + "/CreateAccount.aspx?");
    address.Add("SID", CO_Source_ID)
        .Add("DID", CO_Domain_ID)
        .Add("em", ScrambledValue(CO_e_mail_address))
        .Add("ct", ScrambledValue(CO_Contact_Name))
        .Add("p", ScrambledValue(CO_Password))
        .Add("cp", ScrambledValue(CO_COMPANY))
        .Add("l1", ScrambledValue(CO_LINE1))
        .Add("l2", ScrambledValue(CO_LINE2))
        .Add("l3", ScrambledValue(CO_LINE3))
        .Add("t", ScrambledValue(CO_TOWN))
        .Add("co", ScrambledValue(CO_COUNTY))
        .Add("zp", ScrambledValue(CO_POSTCODE))
        .Add("la", ScrambledValue(CO_COUNTRY))
        .Add("ch", CustomerChargeOption)
        .Add("ht", htmlMail);
    return address.Text();
}

bool IdentityClass::CreateNewAccount(int htmlMail, ServerLink& link) {
    services_.state.CurrentStep = "CreateNewAccount";
    if (services_.state.StopwatchOn) StartStopWatch(services_);
    const std::string address = CreateAccountAddress(link.addresses.SecureBaseAddress(), htmlMail);
    const std::string reply = DecodeExternalText(link.Fetch(address));
    bool created = false;
    if (reply == kTimeOutReply) {
        WriteErrorLog(services_, "Creat new account timed out");
    } else {
        const std::string errorMessage = GetBetweenTags("<ErrorMessage>", reply, "</ErrorMessage>");
        const std::string confirm = GetBetweenTags("<Confirm>", reply, "</Confirm>");
        const std::string& caption = services_.state.ProgramTitle;
        if (confirm != "Yes") {
            if (!errorMessage.empty()) {
                link.ui.ShowMessage("Error :" + errorMessage, MessageIcon::Critical, caption);
            } else {
                // The server sent a page of its own instead of an answer. It is shown as text, not
                // handed to the browser as a page: a page from the network opened from a local file
                // runs its scripts with the rights of a local file. Then the program ends.
                link.ui.ShowMessage("Error :" + PageAsText(reply), MessageIcon::Critical, caption);
                WriteErrorLog(services_, "Create new account: the server answered with a page",
                              PageAsText(reply));
                link.ui.EndProgram();
            }
        } else {
            if (!errorMessage.empty()) link.ui.ShowMessage(errorMessage, MessageIcon::Information, caption);
            if (const auto coid = WholeNumber32(GetBetweenTags("<COID>", reply, "</COID>"))) COID = *coid;
            AccountCreated = true;
            created = true;
        }
    }
    WriteStopWatchLog(services_, "Create Account");
    return created;
}

}  // namespace kestro
