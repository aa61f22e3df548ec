// The search pages: searches by postcode, ZIP or words, the full record of a listed address, the
// lookup lists and the advanced search. The searches that list addresses are charged, and only the
// records they listed may then be fetched, by the account charged.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/numbers.h"
#include "common/program_state.h"
#include "common/version.h"
#include "client_address.h"
#include "extra_fields.h"
#include "lookup_service.h"
#include "query.h"
#include "refusal.h"
#include "reply_writer.h"
#include "search_text.h"

namespace kestro::lookup {

namespace {

// The newest program version the server announces: the version this tree builds, as the client
// writes it (3.1.0 gives 3.0100, sent as "3.01").
const std::string kNewestProgramVersion = ShortestDecimal(ProgramVersionNumber(ProgramVersion{}));

const char kNoRecord[] = "The address record was not found. Please search again.";

const char kTooBroad[] =
    "This search would read too much of the address data. Please give a postcode or ZIP code, or more words of "
    "the address.";

// Runs a search within the work bound; one that exceeds it is refused as too broad, and counts against
// the client address, which is refused such searches at once after a few (broad: the back-off of the
// words searches, which can be broad; null for searches that can't).
template <class Run>
auto Bounded(Connection& db, long long kilosteps, FailureBackoff* broad, const std::string& client, Run run)
    -> decltype(run()) {
    const auto now = FailureBackoff::Clock::now();
    if (broad && !broad->MayTry(client, now)) throw Refusal(200, kTooBroad);
    StepBudget budget(db, kilosteps);
    try {
        return run();
    } catch (const DbError&) {
        if (!budget.Exceeded()) throw;
        if (broad) broad->Failed(client, now);
        throw Refusal(200, kTooBroad);
    }
}

}  // namespace

ServiceReply LookupService::QueryData(const Query& q, const ServiceRequest& r) {
    const std::int64_t coid = q.Number("co");
    const std::string password = q.Plain("ps");
    // The country value: "UK" or "US", then "T" for the thoroughfare form, then "FZ" for the extras.
    std::string cu = UpperAscii(q.Text("cu"));
    bool extras = false, thoroughfare = false;
    if (cu.size() >= 2 && cu.compare(cu.size() - 2, 2, "FZ") == 0) {
        extras = true;
        cu.resize(cu.size() - 2);
    }
    if (cu.size() == 3 && cu.back() == 'T') {
        thoroughfare = true;
        cu.pop_back();
    }

    auto db = pool_.Acquire();
    const auto checked = CheckedAccount(*db, coid, password, r);
    const Account& account = *checked;
    const bool us = account.domain == 2 || cu == "US";

    // The search text is the postcode box; the other criteria add words when it holds no code.
    SearchText search = ClassifySearch(q.Text("Postcode"));
    if (search.kind == SearchKind::Empty || search.kind == SearchKind::Words) {
        std::string all = q.Text("Postcode");
        for (const char* key : {"Building", "Organisation", "Street", "Town", "County"}) all += " " + q.Text(key);
        search = ClassifySearch(all);
        if (search.kind != SearchKind::Words && search.kind != SearchKind::Empty) {
            search.words = SplitWords(UpperAscii(all));
            search.kind = SearchKind::Words;
        }
    }

    if (search.kind == SearchKind::Words && !us && !IndexCanLookFor(search.words))
        throw Refusal(200, "Please give a postcode or ZIP code, or a word of the address (a word may end with *, but "
                           "not begin with it).");

    std::vector<Address> rows;
    bool thoroughfareRow = false;
    std::int64_t credits = ledger_.Credits(coid, account.credits);
    if (credits > 0) {
        if (thoroughfare && search.kind == SearchKind::UkPostcode) {
            if (auto t = addressFile_ ? addressFile_->Thoroughfare(search.code) : Thoroughfare(*db, search.code)) {
                rows.push_back(std::move(*t));
                thoroughfareRow = true;
            }
        } else if (addressFile_ && AddressFile::Answers(search.kind)) {
            rows = addressFile_->Search(search);
        } else {
            rows = Bounded(*db, limits_.searchKilosteps, search.kind == SearchKind::Words ? &broadSearches_ : nullptr,
                           ClientKey(r.clientAddress), [&] { return Search(*db, search, us, wordIndex_); });
        }
    }
    int charged = 0;
    if (!rows.empty()) {
        if (ledger_.Charge(coid, account.credits, credits)) {
            charged = 1;
            std::vector<std::string_view> ids;
            ids.reserve(rows.size());
            for (const auto& a : rows) ids.push_back(a.id);
            paidRecords_.Remember(coid, ids, PaidRecords::Clock::now());
        } else {
            rows.clear();  // spent by a request that ran at the same time
        }
    }

    Xml data(rows.size() * (extras ? 900 : 120));
    for (const auto& a : rows) {
        // A thoroughfare result is one line of "|"-separated fields that the client spreads over its
        // address boxes: line 1 to 3, town, county, postcode and country.
        const std::string line = thoroughfareRow ? a.line1 + "|" + a.line2 + "|" + a.line3 + "|" + a.town + "|" +
                                                       a.county + "|" + a.postcode + "|" + a.country
                                                 : DisplayLine(a);
        data.Raw("<record>").Add("id", a.id).Add("Line", line);
        if (extras && !a.us) AddExtras(data, a);
        data.Raw("</record>\r\n");
    }

    const std::string buyUrl =
        account.buyCreditsUrl.empty() ? r.serverAddress + "/BuyCredits.aspx?ID=" + std::to_string(coid) : account.buyCreditsUrl;
    Xml xml(1400 + data.Text().size());
    xml.Add("Confirm", "Yes").Add("ErrorMessage", "").Add("LookupListVersion", lookupListVersion_);
    xml.Add("COID", coid).Add("CompanyName", Scrambled(account.company)).Add("CreditsLeft", credits);
    xml.Add("CurrentProgVersionNo", kNewestProgramVersion).Add("CurrentDefVersionNo", definitionsVersion_);
    xml.Add("ref3", Scrambled("")).Add("Charged", charged).Add("DaysToExpire", 365).Add("CreditsToExpire", 0);
    xml.Add("CO_COUNTRY", account.country).Add("CO_Domain_ID", account.domain);
    xml.Add("CO_CustomerChargeOption", account.chargeOption);
    xml.Add("Credits_Display_Text", credits > 0 ? "Lookup Credits: " + std::to_string(credits)
                                                : std::string("No lookup credits left"));
    xml.Add("Credits_Display_Color", credits < 20 ? 1 : 0).Add("Credits_Display_Size", 10);
    xml.Add("Credits_Display_Bold", credits < 20 ? 1 : 0).Add("Credits_Display_ShowButton", credits < 100 ? 1 : 0);
    xml.Add("Pop_Message", "").Add("SmallMessageLine", "").Add("SmallMessageLineLink", "");
    xml.Add("CountryLicienceDescription", "").Add("CountryLicienceOptions", "").Add("Desc1", "").Add("Desc2", "");
    xml.Add("BuyMoreCredits", buyUrl);
    xml.Raw("<AddressData>\r\n").Raw(data.Text()).Raw("</AddressData>\r\n");
    return xml.Reply();
}

ServiceReply LookupService::GetRecord(const Query& q, const ServiceRequest& r) {
    const std::int64_t coid = q.PlainNumber("co");
    const std::string password = q.Plain("ps");
    const bool extras = UpperAscii(q.Text("ex")) == "PZ";
    auto db = pool_.Acquire();
    CheckedAccount(*db, coid, password, r);
    // Only a record the account was charged for listing: any other is answered as unknown, so that
    // asking for ids one by one finds out nothing, not even which ids exist.
    const std::string id = q.Text("id");
    if (!paidRecords_.MayFetch(coid, id, PaidRecords::Clock::now())) throw Refusal(200, kNoRecord);
    const auto a = FindAddress(*db, id);
    if (!a) throw Refusal(200, kNoRecord);
    Xml record;
    record.Add("id", a->id).Add("organisation", a->organisation);
    record.Add("line1", a->line1).Add("line2", a->line2).Add("line3", a->line3);
    if (a->us) {
        // US records carry town, state and ZIP+4 as attributes.
        record.Raw("<zip city=\"" + Clean(a->town) + "\" state=\"" + Clean(a->county) + "\" zip4=\"" +
                   Clean(a->postcode) + "\"></zip>\r\n");
    } else {
        record.Add("town", a->town).Add("county", a->county).Add("postcode", a->postcode);
    }
    record.Add("country", a->country);
    if (extras && !a->us) AddExtras(record, *a);
    Xml xml;
    xml.Add("Confirm", "Yes").Add("ErrorMessage", "");
    xml.Raw("<record>\r\n" + record.Text() + "</record>\r\n");
    return xml.Reply();
}

ServiceReply LookupService::GetLookups() {
    LookupLists lists;
    {
        std::lock_guard<std::mutex> lock(listsMutex_);
        if (!listsRead_) {
            auto db = pool_.Acquire();
            lists_ = ReadLookupLists(*db);
            listsRead_ = true;
        }
        lists = lists_;
    }
    Xml xml;
    xml.Add("Confirm", "Yes").Add("LookupListVersion", lookupListVersion_);
    xml.Add("A", lists.areas).Add("T", lists.towns).Add("O", lists.counties);
    return xml.Reply();
}

ServiceReply LookupService::AdvancedSearchPage(const Query& q, const ServiceRequest& r) {
    // This request carries the password unscrambled: that is how the client sends it.
    const std::int64_t coid = q.Number("coid");
    const std::string password = q.Text("ps");
    AdvancedCriteria c{q.Text("company"), q.Text("house"), q.Text("street"),
                       q.Text("town"),    q.Text("county"), q.Text("postcodearea")};
    auto db = pool_.Acquire();
    const auto checked = CheckedAccount(*db, coid, password, r);
    const Account& account = *checked;
    auto stars = [](const std::string& s) {
        return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char ch) { return ch != '*' && ch != ' '; }));
    };
    if (stars(c.company) + stars(c.house) + stars(c.street) == 0)
        throw Refusal(200, "Enter some criteria!");
    if (c.town.empty() && c.county.empty() && c.postcodeArea.empty())
        throw Refusal(200, "Select a town, county or postcode area!");
    int count = 0;
    std::vector<AdvancedItem> items;
    std::int64_t credits = ledger_.Credits(coid, account.credits);
    if (credits > 0)
        items = Bounded(*db, limits_.searchKilosteps, &broadSearches_, ClientKey(r.clientAddress),
                        [&] { return AdvancedSearch(*db, c, count, wordIndex_); });
    if (count > 0) {
        if (ledger_.Charge(coid, account.credits, credits)) {
            std::vector<std::string_view> ids;
            ids.reserve(items.size());
            for (const auto& item : items)
                if (!item.heading) ids.push_back(item.id);
            paidRecords_.Remember(coid, ids, PaidRecords::Clock::now());
        } else {
            items.clear();
            count = 0;
        }
    }
    std::string records;
    for (const auto& item : items) {
        if (item.heading)
            records += "<h>" + Clean(item.text) + "</h>";
        else
            records += "<l>" + Clean(item.text) + "</l><id>" + Clean(item.id) + "</id>";
    }
    Xml xml;
    xml.Add("confirm", "Yes").Add("pop_message", "").Add("lookuplistversion", lookupListVersion_);
    xml.Add("credits_display_text", credits > 0 ? "Lookup Credits: " + std::to_string(credits)
                                                       : std::string("No lookup credits left"));
    xml.Add("errormessage", "").Add("recordcount", count);
    xml.Raw("<records>" + records + "</records>\r\n");
    return xml.Reply();
}

}  // namespace kestro::lookup
