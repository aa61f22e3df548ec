#include "lookup/querydata.h"

#include <limits>
#include <vector>

#include "common/ansi_text.h"
#include "common/logs.h"
#include "common/numbers.h"
#include "common/stopwatch.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "common/text_utils.h"
#include "server/request_address.h"
#include "server/scramble.h"

namespace kestro {

namespace {

// The header of a reply, each tag read from the start of the reply. The rows in AddressData make up
// nearly all of a long reply, so a tag is looked for before them first; when it is not there, the
// names of the elements among the rows (gathered in one pass, when first needed) tell whether it can
// be there, and if not it is read from the text after them. The result is that of reading the whole
// reply: a header tag holds only its first "<", so no occurrence straddles the edges of the rows.
class ReplyReader {
public:
    explicit ReplyReader(std::string_view reply) : reply_(reply) {
        const auto start = reply.find("<AddressData>");
        if (start == std::string_view::npos) return;
        const auto end = reply.find("</AddressData>", start);
        rowsStart_ = start;
        rowsEnd_ = end == std::string_view::npos ? reply.size() : end;
    }

    std::string Text(std::string_view name) const {
        if (rowsStart_ != std::string_view::npos && name != "AddressData") {
            if (reply_.substr(0, rowsStart_).find(StartTag(name)) == std::string_view::npos && !AmongRows(name)) {
                return ElementValue(reply_.substr(rowsEnd_), name);
            }
        }
        return ElementValue(reply_, name);
    }

    bool Has(std::string_view name) const { return reply_.find(StartTag(name)) != std::string_view::npos; }

    // A whole-number field. The server sends every one; should it send one empty or not as a number,
    // the field reads 0 rather than stopping the reading of the rest.
    template <typename T>
    T Whole(std::string_view name) const {
        const auto value =
            WholeNumber(Text(name), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        return value ? static_cast<T>(*value) : T{0};
    }

private:
    // Whether "<name>" may occur among the rows: name is the text between some "<" there and the ">"
    // after it.
    bool AmongRows(std::string_view name) const {
        if (!rowNamesRead_) {
            rowNamesRead_ = true;
            const std::string_view rows = reply_.substr(rowsStart_ + 1, rowsEnd_ - rowsStart_ - 1);
            std::size_t pos = 0;
            while ((pos = rows.find('<', pos)) != std::string_view::npos) {
                const auto close = rows.find_first_of("<>", pos + 1);
                if (close == std::string_view::npos || rows[close] == '<') {
                    // No ">" before the next "<" (or the end): only a tag running past the rows could
                    // start here; counting everything as possible keeps the answer right.
                    if (close == std::string_view::npos) rowNamesAll_ = true;
                    pos = close == std::string_view::npos ? rows.size() : close;
                    continue;
                }
                const std::string_view seen = rows.substr(pos + 1, close - pos - 1);
                bool known = false;
                for (const auto& n : rowNames_) known = known || n == seen;
                if (!known) {
                    // Real rows hold a handful of names; a reply with many is no list of rows, and the
                    // plain reading from the start keeps its cost in proportion to its length.
                    if (rowNames_.size() == 32) {
                        rowNamesAll_ = true;
                        break;
                    }
                    rowNames_.push_back(seen);
                }
                pos = close + 1;
            }
        }
        if (rowNamesAll_) return true;
        for (const auto& n : rowNames_) {
            if (n == name) return true;
        }
        return false;
    }

    std::string_view reply_;
    std::size_t rowsStart_ = std::string_view::npos;
    std::size_t rowsEnd_ = std::string_view::npos;
    mutable bool rowNamesRead_ = false;
    mutable bool rowNamesAll_ = false;
    mutable std::vector<std::string_view> rowNames_;
};

std::string Decoded(const std::string& scrambled) {
    const ScrambleResult plain = DecodeString(scrambled);
    return plain.ok ? plain.text : scrambled;
}

}  // namespace

std::string RestoreShiftedDigits(std::string text) {
    text = ReplaceAll(text, "!", "1");
    text = ReplaceAll(text, "\"", "2");
    text = ReplaceAll(text, "\xC2\xA3", "3");  // "£" in UTF-8
    text = ReplaceAll(text, "$", "4");
    text = ReplaceAll(text, "%", "5");
    text = ReplaceAll(text, "^", "6");
    text = ReplaceAll(text, "&", "7");
    text = ReplaceAll(text, "(", "9");
    text = ReplaceAll(text, ")", "0");
    return text;
}

std::string Querydata::BuildRequest(const std::string& base, const std::string& userName,
                                    const std::string& password, std::int32_t accountNumber,
                                    double programVersion, int applicationNumber,
                                    const QueryOptions& options) {
    std::string country = Country;
    if (options.Thoroughfare) country += "T";
    if (options.ExtraDataFlag) country += "FZ";
    Postcode = RestoreShiftedDigits(Postcode);
    // Every value is percent-encoded: the user's blanks, commas or "&" reach the server as typed and
    // can't change the request.
    RequestAddress address(base + "/AppQueryData.aspx");
    address.Add("co", accountNumber)
        .Add("ps", ScrambledValue(password))
        .Add("us", ScrambledValue(userName))
        .Add("pv", ShortestDecimal(programVersion))
        .Add("cu", country)
        .Add("ho", options.HostTag);
    const std::pair<const char*, const std::string*> values[] = {
        {"Postcode", &Postcode}, {"County", &County},     {"Town", &Town},
        {"Street", &Street},     {"Building", &Building}, {"Organisation", &Organisation},
    };
    for (const auto& [key, value] : values) {
        if (!value->empty()) address.Add(key, *value);
    }
    address.Add("ap", applicationNumber);
    return address.Text();
}

std::optional<std::int32_t> Querydata::ReadReply(std::string_view reply) {
    const ReplyReader r(reply);
    const auto coid = WholeNumber32(r.Text("COID"));
    CompanyName = Decoded(r.Text("CompanyName"));
    CreditsLeft = r.Whole<std::int32_t>("CreditsLeft");
    CurrentProgVersionNo = CleanNumber(r.Text("CurrentProgVersionNo"));
    CurrentDefVersionNo = CleanNumber(r.Text("CurrentDefVersionNo"));
    ref3 = Decoded(r.Text("ref3"));
    Charged = r.Text("Charged");
    DaysToExpire = r.Whole<std::int32_t>("DaysToExpire");
    CreditsToExpire = r.Whole<std::int32_t>("CreditsToExpire");
    CO_COUNTRY = r.Text("CO_COUNTRY");
    CO_Domain_ID = r.Whole<std::int32_t>("CO_Domain_ID");
    Credits_Display_Text = r.Text("Credits_Display_Text");
    Credits_Display_Color = r.Whole<std::int32_t>("Credits_Display_Color");
    Credits_Display_Size = r.Whole<std::int32_t>("Credits_Display_Size");
    Credits_Display_Bold = r.Whole<std::int16_t>("Credits_Display_Bold");
    Credits_Display_ShowButton = r.Whole<std::int32_t>("Credits_Display_ShowButton");
    Pop_Message = r.Text("Pop_Message");
    SmallMessageLine = r.Text("SmallMessageLine");
    SmallMessageLineLink = r.Text("SmallMessageLineLink");
    CountryLicienceDescription = r.Text("CountryLicienceDescription");
    CountryLicienceOptions = r.Text("CountryLicienceOptions");
    Desc1 = r.Text("Desc1");
    Desc2 = r.Text("Desc2");
    AddressData = r.Text("AddressData");
    BuyMoreCredits = r.Text("BuyMoreCredits");
    return coid;
}

void Querydata::Run(QueryServices& s, const std::string& userName, std::string& password,
                    std::int32_t& accountNumber, LookupListCheck* advancedSearch, bool checkLookupLists,
                    bool& succeeded) {
    succeeded = false;
    Services& services = s.link.services;
    ProgramState& state = services.state;
    bool confirmed = false;
    for (;;) {
        state.CurrentStep = "Querydata";
        const std::string address =
            BuildRequest(s.link.addresses.BaseAddress(), userName, password, accountNumber,
                         s.definitions.ProgramVersionNumber(), s.definitions.ApplicationNumber(), s.options);
        if (state.StopwatchOn) StartStopWatch(services);
        // Read as UTF-8 when it is, else as Windows-1252 (the server's older pages).
        const std::string reply = DecodeExternalText(s.link.Fetch(address));
        ReplyText = reply == kTimeOutReply ? std::string() : reply;
        if (reply == kTimeOutReply) {
            if (!s.link.transport.LastStopped()) s.talk.ShowInternetAdvice();
            WriteErrorLog(services, "Find Our Server Timed out");
            if (state.StopwatchOn) WriteStopWatchLog(services, "Quesry Data Timed out");
            return;
        }
        const std::string errorMessage = GetBetweenTags("<ErrorMessage>", reply, "</ErrorMessage>");
        const std::string confirm = GetBetweenTags("<Confirm>", reply, "</Confirm>");
        if (confirm == "Yes") {
            const ReplyReader r(reply);
            if (checkLookupLists && advancedSearch) {
                advancedSearch->CheckForAddressUpdates(r.Text("LookupListVersion"));
            }
            // A reply without a usable COID keeps the account number: losing it would break every
            // later search.
            if (const auto coid = ReadReply(reply)) accountNumber = *coid;
            IdentityClass& identity = s.identity;
            // The account changes below apply only to fields the reply carries: a reply cut short must
            // not wipe the stored account.
            // A text holding "<" or ">" is refused (TakeFromReply): it would carry elements of its own
            // into License.xml.
            if (r.Has("BuyMoreCredits") && BuyMoreCredits != identity.BuyMoreCreditsURL &&
                identity.TakeFromReply("BuyMoreCredits", BuyMoreCredits, identity.BuyMoreCreditsURL)) {
                identity.Save();
            }
            if (!Pop_Message.empty()) {
                const std::string caption = s.programIdentity.ServiceName.empty()
                                                ? state.ProgramTitle
                                                : s.programIdentity.ServiceName;
                s.link.ui.ShowMessage(Pop_Message, MessageIcon::Information, caption);
                return;
            }
            if (WholeNumber32(r.Text("CO_Domain_ID")) && CO_Domain_ID != identity.CO_Domain_ID) {
                identity.CO_Domain_ID = CO_Domain_ID;
                s.programIdentity.load(identity.CO_Domain_ID == 3 || identity.CO_Domain_ID == 4);
                identity.Save();
            }
            if (r.Has("CO_COUNTRY") && CO_COUNTRY != identity.CO_COUNTRY &&
                identity.TakeFromReply("CO_COUNTRY", CO_COUNTRY, identity.CO_COUNTRY)) {
                s.programIdentity.load(identity.CO_Domain_ID == 3 || identity.CO_Domain_ID == 4);
                s.programIdentity.PostcodeCaption = CO_COUNTRY == "UK" ? "Postcode" : "Zip Code";
                identity.Save();
            }
            // The option is kept in 16 bits: a wider number is no charge option (read as 32 bits and
            // cut, 65538 became 2 and hid the credit purchase), so it changes nothing.
            if (const auto option = WholeNumber16(r.Text("CO_CustomerChargeOption"))) {
                if (*option != identity.CustomerChargeOption) s.talk.ChangePaymentStatus(*option);
            }
            succeeded = true;
            confirmed = true;
            break;
        }
        // Refused: the server's message, or the whole reply when it sent none.
        const std::string errorText = errorMessage.empty() ? reply : errorMessage;
        s.link.ui.ShowMessage(errorText, MessageIcon::Critical, state.ProgramTitle);
        if (UpperAscii(errorText).find("INCORRECT PASSWORD") == std::string::npos) break;
        s.link.ui.HideLookupWindow();
        s.link.ui.RestoreMousePointer();
        const bool changed = s.changePassword.ChangePassword();
        s.link.ui.ShowLookupWindow();
        if (!changed) break;
        // Again with the new password; the user ends the retries by cancelling the dialog.
        password = s.identity.CO_Password;
    }
    // The definitions check runs only after a confirmed reply that names a definitions version: a
    // refused or incomplete reply carries none, and comparing 0 with the loaded version would download
    // the definitions at every refused search. A version whose set was refused before is not fetched
    // again (it would be refused at every search); a newer one is. The download reloads the store
    // itself.
    const std::string announced = FormatVersion(CurrentDefVersionNo);
    if (confirmed && CurrentDefVersionNo > 0 && FormatVersion(s.definitions.DefinitionsVersion()) != announced) {
        if (FormatVersion(s.definitions.RefusedDefinitionsVersion()) == announced) {
            WriteDebugLog(services, "Definitions V" + announced + " were refused before; not downloaded again");
        } else {
            s.talk.DownloadNewDefinions();
        }
    }
    if (state.StopwatchOn) WriteStopWatchLog(services, "Get Credit");
}

}  // namespace kestro
