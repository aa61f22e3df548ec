#include "server/identity.h"

#include <algorithm>
#include <cstring>

#include "common/ansi_text.h"
#include "common/files.h"
#include "common/logs.h"
#include "common/numbers.h"
#include "common/stopwatch.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "server/request_address.h"
#include "server/scramble.h"
#include "server/server_link.h"

namespace kestro {

namespace {

template <typename T>
void ReadWhole(std::string_view data, const char* tag, T& field,
               std::optional<T> (*convert)(std::string_view)) {
    const std::string start = std::string("<") + tag + ">";
    const std::string end = std::string("</") + tag + ">";
    // A value that does not convert leaves the field as it was.
    if (const auto value = convert(GetBetweenTags(start, data, end))) field = *value;
}

std::string ReadText(std::string_view data, const char* tag) {
    return GetBetweenTags(std::string("<") + tag + ">", data, std::string("</") + tag + ">");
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

bool HoldsTagCharacters(std::string_view value) { return value.find_first_of("<>") != std::string_view::npos; }

void Line(std::string& out, const char* tag, const std::string& value) {
    out += "   <";
    out += tag;
    out += '>';
    for (char c : value) {
        if (c != '<' && c != '>') out += c;
    }
    out += "</";
    out += tag;
    out += ">\r\n";
}

}  // namespace

std::string IdentityClass::LicensePath() const { return PathIn(services_.state.InstallPath, kLicenseFile); }

bool IdentityClass::load() {
    services_.state.CurrentStep = "Identity load";
    const std::string path = LicensePath();
    if (!services_.files.Exists(path)) {
        WriteErrorLog(services_, "Cannot find " + services_.state.InstallPath + "\\" + kLicenseFile);
        return false;
    }
    // All lines joined without separators, as the file is read as one text.
    const std::string text = ReadTextFile(services_.files, path, "", "");
    const std::string_view data(text);
    ReadWhole(data, "COID", COID, &WholeNumber32);
    CO_e_mail_address = ReadText(data, "CO_e_mail_address");
    const ScrambleResult password = DecodeString(ReadText(data, "CO_Password"));
    if (password.ok) {
        CO_Password = password.text;
    } else {
        // A password the scrambling can't have made is unusable; it is left empty, so that the server
        // asks for the right one, rather than sent as nonsense.
        CO_Password.clear();
        WriteErrorLog(services_, "License.xml password unreadable", password.error);
    }
    CO_COMPANY = ReadText(data, "CO_COMPANY");
    CO_LINE1 = ReadText(data, "CO_LINE1");
    CO_LINE2 = ReadText(data, "CO_LINE2");
    CO_LINE3 = ReadText(data, "CO_LINE3");
    CO_TOWN = ReadText(data, "CO_TOWN");
    CO_COUNTY = ReadText(data, "CO_COUNTY");
    CO_POSTCODE = ReadText(data, "CO_POSTCODE_ZIP");
    CO_COUNTRY = ReadText(data, "CO_COUNTRY");
    ReadWhole(data, "CO_Domain_ID", CO_Domain_ID, &WholeNumber32);
    ReadWhole(data, "CustomerChargeOption", CustomerChargeOption, &WholeNumber16);
    Dealer_ID = LeadingNumber32(ReadText(data, "Dealer_ID"));
    BuyMoreCreditsURL = ReadText(data, "BuyMoreCreditsURL");
    ReadWhole(data, "UseThorughfareLicense", UseThorughfareLicense, &WholeNumber16);
    return true;
}

std::string IdentityClass::LicenseText() const {
    std::string out = "<data>\r\n";
    Line(out, "COID", std::to_string(COID));
    Line(out, "CO_e_mail_address", CO_e_mail_address);
    Line(out, "CO_Password", ScrambledValue(CO_Password));
    Line(out, "CO_COMPANY", CO_COMPANY);
    Line(out, "CO_LINE1", CO_LINE1);
    Line(out, "CO_LINE2", CO_LINE2);
    Line(out, "CO_LINE3", CO_LINE3);
    Line(out, "CO_TOWN", CO_TOWN);
    Line(out, "CO_COUNTY", CO_COUNTY);
    Line(out, "CO_POSTCODE_ZIP", CO_POSTCODE);
    Line(out, "CO_COUNTRY", CO_COUNTRY);
    Line(out, "CO_Domain_ID", std::to_string(CO_Domain_ID));
    Line(out, "CustomerChargeOption", std::to_string(CustomerChargeOption));
    Line(out, "BuyMoreCreditsURL", BuyMoreCreditsURL);
    Line(out, "UseThorughfareLicense", std::to_string(UseThorughfareLicense));
    Line(out, "Dealer_ID", std::to_string(Dealer_ID));
    out += "</data>\r\n";
    return out;
}

bool IdentityClass::Save() {
    services_.state.CurrentStep = "Identity Save";
    // A password that can't be scrambled would be stored as nothing and lost: refuse the save, keeping
    // the file as it was.
    if (!CO_Password.empty() && ScrambledValue(CO_Password).empty()) return false;
    // Replaced in one step instead of deleted and rewritten: a crash or a full disk never leaves the
    // installation without its account.
    return services_.files.WriteAtomically(LicensePath(), LicenseText());
}

bool IdentityClass::TakeFromReply(const char* tag, const std::string& value, std::string& field) {
    if (HoldsTagCharacters(value)) {
        WriteErrorLog(services_, std::string("Account value refused: <") + tag + "> from the server holds \"<\" or \">\"");
        return false;
    }
    field = value;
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
    const std::string address = CreateAccountAddress(link.addresses.BaseAddress(), htmlMail);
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
