#include "lookup_service.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "common/tags.h"
#include "schema.h"
#include "server/scramble.h"

namespace kestro::lookup {

namespace {

// The newest program version the server announces: 3.1.0 as the client writes it (3.0100).
const char kNewestProgramVersion[] = "3.01";
// Credits a new account starts with.
constexpr std::int64_t kTrialCredits = 20;

// A refusal the client shows to the user, with the HTTP status it goes out with (the client reads the
// body whatever the status: 200 for a refusal of the account's business, 4xx for a request that
// can't be read).
class Refusal {
public:
    Refusal(int status, std::string message) : status_(status), message_(std::move(message)) {}
    int Status() const { return status_; }
    const std::string& Message() const { return message_; }

private:
    int status_;
    std::string message_;
};

// Values go into the replies as they are (the client decodes no entities); a "<" or ">" would cut a
// value short or forge a tag, so they never get into a reply.
std::string Clean(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '<' && c != '>') out += c;
    return out;
}

// Appends the value without "<" and ">" (see Clean).
void AppendClean(std::string& out, std::string_view value) {
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '<' && value[i] != '>') continue;
        out.append(value.data() + start, i - start);
        start = i + 1;
    }
    out.append(value.data() + start, value.size() - start);
}

class Xml {
public:
    Xml() = default;
    // reserve: the expected length of the text, so that it grows at most once or twice.
    explicit Xml(size_t reserve) { text_.reserve(reserve); }
    Xml& Add(const char* tag, std::string_view value) {
        text_ += '<';
        text_ += tag;
        text_ += '>';
        AppendClean(text_, value);
        text_ += "</";
        text_ += tag;
        text_ += ">\r\n";
        return *this;
    }
    Xml& Add(const char* tag, std::int64_t value) { return Add(tag, std::to_string(value)); }
    Xml& Raw(std::string_view text) {
        text_ += text;
        return *this;
    }
    const std::string& Text() const { return text_; }
    ServiceReply Reply() const {
        static const std::string_view head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Reply>\r\n";
        static const std::string_view tail = "</Reply>\r\n";
        ServiceReply r;
        r.body.reserve(head.size() + text_.size() + tail.size());
        r.body.append(head).append(text_).append(tail);
        return r;
    }

private:
    std::string text_;
};

std::string Scrambled(std::string_view plain) {
    const auto r = EncodeString(plain);
    return r.ok ? r.text : std::string();
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool ParseInt(std::string_view text, std::int64_t& out) {
    if (text.empty() || text.size() > 11) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    const long long v = std::strtoll(std::string(text).c_str(), nullptr, 10);
    if (v < -2147483648LL || v > 2147483647LL) return false;
    out = v;
    return true;
}

}  // namespace

// The query values by their key, compared without regard to case (the client spells one key "co" in
// one request and "CO" in another); the first of repeated keys counts.
class LookupService::Query {
public:
    explicit Query(const std::vector<std::pair<std::string, std::string>>& params) {
        for (const auto& [key, value] : params) {
            for (char c : value) {
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20 || u == 0x7F) throw Refusal(400, "The request holds characters that are not allowed.");
            }
            values_.emplace(UpperAscii(key), value);
        }
    }
    std::string Text(const char* key) const {
        const auto it = values_.find(UpperAscii(key));
        return it == values_.end() ? std::string() : it->second;
    }
    std::int64_t Number(const char* key) const {
        std::int64_t v = 0;
        if (!ParseInt(Text(key), v)) throw Refusal(400, std::string("The value of ") + key + " is not a number.");
        return v;
    }
    std::int64_t NumberOr(const char* key, std::int64_t fallback) const {
        std::int64_t v = 0;
        return ParseInt(Text(key), v) ? v : fallback;
    }
    // A value the client scrambled.
    std::string Plain(const char* key) const {
        const auto r = DecodeString(Text(key));
        if (!r.ok) throw Refusal(400, std::string("The value of ") + key + " could not be read.");
        return r.text;
    }
    // A number the client scrambled.
    std::int64_t PlainNumber(const char* key) const {
        std::int64_t v = 0;
        if (!ParseInt(Plain(key), v)) throw Refusal(400, std::string("The value of ") + key + " is not a number.");
        return v;
    }

private:
    std::multimap<std::string, std::string> values_;
};

namespace {

void CheckPassword(const Account& account, const std::string& password) {
    if (account.password != password)
        throw Refusal(200, "Incorrect Password for account " + std::to_string(account.coid) + ". Please try again.");
}

// Account values come from users; they must be readable back by tag and scramble-able.
std::string AccountValue(const std::string& value, const char* what) {
    if (value.size() > 200) throw Refusal(200, std::string("The ") + what + " is too long.");
    if (value.find_first_of("<>") != std::string::npos)
        throw Refusal(200, std::string("The ") + what + " may not hold < or >.");
    if (!EncodeString(value).ok) throw Refusal(200, std::string("The ") + what + " holds characters that are not allowed.");
    return value;
}

// The country of the United Kingdom (or the Crown dependency) a postcode area lies in.
std::string CountryOfArea(const std::string& postcode) {
    std::string area;
    for (char c : postcode) {
        if (c < 'A' || c > 'Z') break;
        area += c;
    }
    static const char* const scotland[] = {"AB", "DD", "DG", "EH", "FK", "G", "HS", "IV", "KA", "KW", "KY",
                                           "ML", "PA", "PH", "TD", "ZE"};
    static const char* const wales[] = {"CF", "LD", "LL", "NP", "SA"};
    for (const char* s : scotland)
        if (area == s) return "Scotland";
    for (const char* w : wales)
        if (area == w) return "Wales";
    if (area == "BT") return "Northern Ireland";
    if (area == "GY") return "Guernsey";
    if (area == "JE") return "Jersey";
    if (area == "IM") return "Isle of Man";
    return "England";
}

void AddExtras(Xml& xml, const Address& a) {
    // Derived from the unit so that they stay the same for every address of a postcode.
    const std::int64_t n = a.postcodeId;
    const double lat = 50.0 + static_cast<double>(n % 7919) / 7919.0 * 8.5;
    const double lon = -5.5 + static_cast<double>((n * 31) % 6007) / 6007.0 * 7.2;
    char buf[32];
    xml.Add("deliverypointsuffix", std::to_string(1 + n % 9) + static_cast<char>('A' + n % 26));
    std::snprintf(buf, sizeof buf, "%.6f", lat);
    xml.Add("PZ_latitude_WGS84", buf);
    std::snprintf(buf, sizeof buf, "%.6f", lon);
    xml.Add("PZ_longitude_WGS84", buf);
    std::snprintf(buf, sizeof buf, "%05lld", static_cast<long long>(10000 + n % 90000));
    xml.Add("PZ_mailsort", buf);
    xml.Add("nohouseholds", "1");
    xml.Add("smallorg", a.organisation.empty() ? "N" : "Y");
    xml.Add("PZ_country", CountryOfArea(a.postcode));
    xml.Add("PZ_county", a.county);
    xml.Add("PZ_district", a.town);
    xml.Add("PZ_introductiondate", std::to_string(1980 + n % 40) + "01");
    std::snprintf(buf, sizeof buf, "Q%02lld", static_cast<long long>(n % 40));
    xml.Add("PZ_NHS_code", buf);
    std::snprintf(buf, sizeof buf, "Y%02lld", static_cast<long long>(n % 10));
    xml.Add("PZ_NHS_region", buf);
    const long long east = 100000 + (n * 131) % 550000;
    const long long north = 20000 + (n * 173) % 950000;
    xml.Add("PZ_gridrefeast", std::to_string(east));
    xml.Add("PZ_gridrefnorth", std::to_string(north));
    std::snprintf(buf, sizeof buf, "SU%05lld%05lld", east % 100000, north % 100000);
    xml.Add("PZ_osreference", buf);
    xml.Add("PZ_ward", a.town + " Central");
    xml.Add("PZ_gridstatus", "1");
    xml.Add("PZ_wardstatus", "1");
    xml.Add("PZ_GeoDistanceToHomePostcode", "0");
}

}  // namespace

LookupService::LookupService(const std::string& databasePath, std::string definitionsXml)
    : pool_(databasePath), definitionsXml_(std::move(definitionsXml)) {
    definitionsVersion_ = GetBetweenTags("<DefinitionsVersion>", std::string_view(definitionsXml_), "</DefinitionsVersion>");
    {
        auto db = pool_.Acquire();
        lookupListVersion_ = MetaValue(*db, kMetaLookupListVersion);
    }
    checkpointer_ = std::thread([this, databasePath] { CheckpointLoop(databasePath); });
}

LookupService::~LookupService() {
    {
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

void LookupService::CheckpointLoop(std::string databasePath) {
    try {
        Connection db(databasePath, false);
        std::unique_lock<std::mutex> lock(checkpointMutex_);
        // Charges are written once a second: every write to the database makes each serving connection
        // drop its page cache on its next read, and searches then read the B-trees' inner pages again
        // (written five times a second, that was four page reads per search instead of two or three).
        // A server killed at any moment loses at most the last second's charges.
        while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(1000), [this] { return stopping_; })) {
            lock.unlock();
            {
                std::lock_guard<std::mutex> write(writeMutex_);
                ledger_.Flush(db);
            }
            Checkpoint(db);
            lock.lock();
        }
        lock.unlock();
        {
            std::lock_guard<std::mutex> write(writeMutex_);
            ledger_.Flush(db);
        }
        Checkpoint(db);
    } catch (const DbError&) {
        // Without this thread the charges stay in memory and the log only grows; requests go on.
    }
}

void LookupService::Checkpoint(Connection& db) {
    int logFrames = 0, copied = 0;
    // PASSIVE: copies what no reader still needs and never blocks readers or the writer.
    sqlite3_wal_checkpoint_v2(db.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    // Under steady load some reader always holds the log, and it would never start over; once it is
    // long, wait for the readers of the moment (milliseconds) and start it over.
    if (logFrames > 4000) sqlite3_wal_checkpoint_v2(db.Handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::shared_ptr<const Account> LookupService::CheckedAccount(Connection& db, std::int64_t coid,
                                                            const std::string& password) {
    std::shared_ptr<const Account> account;
    {
        // A miss reads the database under the lock, so that a change of the account committed
        // meanwhile (which forgets it afterwards) can't leave the old values kept.
        std::lock_guard<std::mutex> lock(accountsMutex_);
        const auto it = accounts_.find(coid);
        if (it != accounts_.end()) {
            account = it->second;
        } else {
            if (auto found = FindAccount(db, coid)) {
                account = std::make_shared<const Account>(std::move(*found));
                accounts_.emplace(coid, account);
            }
        }
    }
    if (!account) throw Refusal(200, "Account " + std::to_string(coid) + " not found. Please check your account number.");
    CheckPassword(*account, password);
    return account;
}

void LookupService::ForgetAccount(std::int64_t coid) {
    std::lock_guard<std::mutex> lock(accountsMutex_);
    accounts_.erase(coid);
}

ServiceReply LookupService::ErrorReply(int status, const std::string& message) {
    auto reply = Xml().Add("Confirm", "No").Add("ErrorMessage", message)
                     .Add("confirm", "No").Add("errormessage", message).Reply();
    reply.status = status;
    return reply;
}

ServiceReply LookupService::Handle(const ServiceRequest& r) {
    try {
        const Query q(r.params);
        const std::string& p = r.page;
        if (p == "/appquerydata.aspx") return QueryData(q, r);
        if (p == "/appquerygetrecord.aspx") return GetRecord(q);
        if (p == "/appupdatedailytotals.aspx") return Xml().Add("Confirm", "Yes").Reply();
        if (p == "/getdefinitions.aspx") return GetDefinitions(q);
        if (p == "/senddefinition.aspx") return SendDefinition(q);
        if (p == "/changeaddress.aspx") return ChangeAddress(q);
        if (p == "/changepassword.aspx") return ChangePassword(q);
        if (p == "/getexistingaccount.aspx") return GetExistingAccount(q);
        if (p == "/createaccount.aspx") return CreateAccount(q);
        if (p == "/xmlservice/getlookups.aspx") return GetLookups();
        if (p == "/xmlservice/searchforaddressadv.aspx") return AdvancedSearchPage(q);
        if (p == "/webaccountlogin.aspx") return AccountPage("Manage my account on-line", q);
        if (p == "/reportstatement.aspx") return AccountPage("Statement report", q);
        if (p == "/reportuseage.aspx") return AccountPage("Useage report", q);
        if (p == "/supportq.aspx") return AccountPage("Support Question", q);
        if (p == "/sugestapp.aspx") return AccountPage("Suggest an Application to interface with", q);
        if (p == "/buycredits.aspx") return AccountPage("Buy lookup credits", q);
        return ErrorReply(404, "No such page on this server.");
    } catch (const Refusal& e) {
        return ErrorReply(e.Status(), e.Message());
    } catch (const DbError&) {
        return ErrorReply(503, "The lookup service is busy. Please try again in a moment.");
    } catch (const std::exception&) {
        return ErrorReply(500, "The lookup service could not answer this request.");
    }
}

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
    const auto checked = CheckedAccount(*db, coid, password);
    const Account& account = *checked;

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

    std::vector<Address> rows;
    bool thoroughfareRow = false;
    std::int64_t credits = ledger_.Credits(coid, account.credits);
    if (credits > 0) {
        if (thoroughfare && search.kind == SearchKind::UkPostcode) {
            if (auto t = Thoroughfare(*db, search.code)) {
                rows.push_back(*t);
                thoroughfareRow = true;
            }
        } else {
            rows = Search(*db, search, account.domain == 2 || cu == "US", wordIndex_);
        }
    }
    int charged = 0;
    if (!rows.empty()) {
        if (ledger_.Charge(coid, account.credits, credits))
            charged = 1;
        else
            rows.clear();  // spent by a request that ran at the same time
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

ServiceReply LookupService::GetRecord(const Query& q) {
    const std::int64_t coid = q.PlainNumber("co");
    const std::string password = q.Plain("ps");
    const bool extras = UpperAscii(q.Text("ex")) == "PZ";
    auto db = pool_.Acquire();
    CheckedAccount(*db, coid, password);
    const auto a = FindAddress(*db, q.Text("id"));
    if (!a) throw Refusal(200, "The address record was not found. Please search again.");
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

ServiceReply LookupService::GetDefinitions(const Query&) {
    if (definitionsXml_.empty()) throw Refusal(503, "No definitions are available.");
    // The reply is stored as the client's definitions file as it is, so it is the file itself plus the
    // confirmation the client's request step looks for.
    ServiceReply r;
    r.body = definitionsXml_ + "<Confirm>Yes</Confirm>\r\n";
    return r;
}

ServiceReply LookupService::SendDefinition(const Query& q) {
    const std::int64_t coid = q.Number("CO");
    auto db = pool_.Acquire();
    if (!FindAccount(*db, coid)) throw Refusal(200, "Account " + std::to_string(coid) + " not found.");
    const std::string description = q.Plain("D");
    std::lock_guard<std::mutex> write(writeMutex_);
    if (description.size() > 1000) throw Refusal(200, "The definition is too long.");
    if (!q.Text("De").empty()) {
        // The second request: the definition string of the description sent before.
        const std::string definition = q.Plain("De");
        if (definition.size() > 4000) throw Refusal(200, "The definition is too long.");
        auto& u = db->Prepare(
            "UPDATE submitted_definitions SET definition = ?3 WHERE id = (SELECT max(id) FROM submitted_definitions "
            "WHERE coid = ?1 AND description = ?2)");
        u.Bind(1, coid).Bind(2, description).Bind(3, definition).Run();
        if (db->Changes() == 0)
            db->Prepare("INSERT INTO submitted_definitions(coid, description, definition) VALUES(?1, ?2, ?3)")
                .Bind(1, coid)
                .Bind(2, description)
                .Bind(3, definition)
                .Run();
    } else {
        const std::string windowDef = q.Plain("W"), title = q.Plain("Ti"), windowText = q.Plain("Wt");
        if (windowDef.size() > 4000 || title.size() > 4000 || windowText.size() > 4000)
            throw Refusal(200, "The definition is too long.");
        auto& s = db->Prepare(
            "INSERT INTO submitted_definitions(coid, domain, description, window_def, title, window_text) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        s.Bind(1, coid).Bind(2, q.NumberOr("DOID", 0)).Bind(3, description).Bind(4, windowDef);
        s.Bind(5, title).Bind(6, windowText).Run();
    }
    return Xml().Add("Confirm", "Yes").Add("ErrorMessage", "").Reply();
}

ServiceReply LookupService::ChangeAddress(const Query& q) {
    const std::int64_t coid = q.Number("COID");
    const std::string email = AccountValue(q.Plain("Ps"), "e-mail address");
    if (email.find('@') == std::string::npos) throw Refusal(200, "Please enter a valid e-mail address.");
    auto db = pool_.Acquire();
    std::lock_guard<std::mutex> write(writeMutex_);
    if (!SetEmail(*db, coid, email)) throw Refusal(200, "Account " + std::to_string(coid) + " not found.");
    ForgetAccount(coid);
    return Xml().Add("Confirm", "Yes").Add("ErrorMessage", "").Reply();
}

ServiceReply LookupService::ChangePassword(const Query& q) {
    const std::int64_t coid = q.Number("COID");
    const std::string oldPassword = q.Plain("Ps");
    const std::string newPassword = AccountValue(q.Plain("Nw"), "new password");
    if (newPassword.empty()) throw Refusal(200, "Please enter a new password.");
    auto db = pool_.Acquire();
    CheckedAccount(*db, coid, oldPassword);
    std::lock_guard<std::mutex> write(writeMutex_);
    SetPassword(*db, coid, newPassword);
    ForgetAccount(coid);
    return Xml().Add("Confirm", "Yes").Add("ErrorMessage", "").Reply();
}

ServiceReply LookupService::GetExistingAccount(const Query& q) {
    const std::int64_t coid = q.PlainNumber("COID");
    const std::string password = q.Plain("Ps");
    auto db = pool_.Acquire();
    const auto checked = CheckedAccount(*db, coid, password);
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

ServiceReply LookupService::CreateAccount(const Query& q) {
    Account a;
    a.source = q.NumberOr("SID", 0);
    a.domain = q.NumberOr("DID", 1);
    if (a.domain != 1 && a.domain != 2) throw Refusal(200, "Please choose UK postcodes or US ZIP codes.");
    a.email = AccountValue(q.Plain("em"), "e-mail address");
    a.contact = AccountValue(q.Plain("ct"), "contact name");
    a.password = AccountValue(q.Plain("p"), "password");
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
    if (a.password.empty()) throw Refusal(200, "Please choose a password.");
    if (a.country.empty()) a.country = a.domain == 2 ? "US" : "UK";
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

ServiceReply LookupService::AdvancedSearchPage(const Query& q) {
    // This request carries the password unscrambled: that is how the client sends it.
    const std::int64_t coid = q.Number("coid");
    const std::string password = q.Text("ps");
    AdvancedCriteria c{q.Text("company"), q.Text("house"), q.Text("street"),
                       q.Text("town"),    q.Text("county"), q.Text("postcodearea")};
    auto db = pool_.Acquire();
    const auto checked = CheckedAccount(*db, coid, password);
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
    if (credits > 0) items = AdvancedSearch(*db, c, count);
    if (count > 0 && !ledger_.Charge(coid, account.credits, credits)) {
        items.clear();
        count = 0;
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

ServiceReply LookupService::AccountPage(const std::string& title, const Query& q) {
    // The account's web pages need a login of their own; this server shows what each page is for.
    std::string account = q.Text("ID");
    if (account.empty()) account = q.Text("id");
    ServiceReply r;
    r.contentType = "text/html; charset=utf-8";
    r.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
             "</title></head>\n<body><h1>" + HtmlEscape(title) + "</h1>\n<p>Kestro reference lookup server.</p>\n" +
             (account.empty() ? std::string() : "<p>Account reference: " + HtmlEscape(account) + "</p>\n") +
             "</body></html>\n";
    return r;
}

}  // namespace kestro::lookup
