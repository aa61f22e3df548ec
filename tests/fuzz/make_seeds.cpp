// Makes the seed corpora of the reply harnesses and of lookup_server from real traffic: the
// program's own requests (searches, records, account requests, definitions, the advanced search and
// its lookup lists) answered in-process by lookup-server's service on its generated sample data.
// Each reply is saved under corpus/HARNESS/, each request under corpus/lookup_server/ with the demo
// account's number and password replaced by the harness's placeholders.
//   fuzz_make_seeds FOLDER   (FOLDER: tests/fuzz/corpus)
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "advsearch/kestro_postcode.h"
#include "advsearch/lookup_lists.h"
#include "common/text_utils.h"
#include "definitions_data.h"
#include "delivery/record_fetch.h"
#include "fixtures/scripted_ui.h"
#include "lookup/querydata.h"
#include "lookup/reply_rows.h"
#include "lookup/session.h"
#include "localdata/paf_writer.h"
#include "lookup_service.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system_info.h"
#include "platform/fake/fake_window_timers.h"
#include "sample_data.h"
#include "schema.h"
#include "server/request_address.h"
#include "server/scramble.h"
#include "sqlite_db.h"

namespace fs = std::filesystem;
namespace lk = kestro::lookup;

namespace {

// The prefix of every address the session asks for; ServiceClient cuts exactly this many
// characters off each URL, so the session's address (set by UseOnly below) must be this same text.
constexpr const char* kBase = "http://lookup.test/kestrolookupadmin";

// One request and the reply body the service gave it, kept in call order so that keep can look
// back for the latest request to a page and every request can be saved at the end.
struct Exchange {
    std::string target;  // below the base path
    std::string reply;
};

// Hands every GET to the service, as the HTTP server would.
class ServiceClient : public kestro::HttpClient {
public:
    // Holds a reference, so the service must outlive the client; in main it is declared first.
    explicit ServiceClient(lk::LookupService& service) : service_(service) {}
    std::vector<Exchange> exchanges;

    // Turns the URL into a service request the way the server would: the base is cut off, the page
    // is what comes before '?', and the query is parsed into params. For example, kBase +
    // "/AppQueryData.aspx?co=1" gives target "/AppQueryData.aspx?co=1" and page
    // "/appquerydata.aspx". The service's status and body come back as a Complete result.
    kestro::HttpResult Get(const kestro::HttpGet& request, const std::function<bool()>&) override {
        const std::string target = request.url.substr(std::string(kBase).size());
        const std::size_t question = target.find('?');
        lk::ServiceRequest r;
        r.page = target.substr(0, question);
        // Only the page is lowercased, as the lookup_server harness does, so a saved request
        // reaches the same page when that harness replays it.
        for (char& c : r.page) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (question != std::string::npos) {
            httplib::Params query;
            httplib::detail::parse_query_text(target.substr(question + 1), query);
            for (const auto& [key, value] : query) r.params.emplace_back(key, value);
        }
        r.serverAddress = kBase;
        r.clientAddress = "127.0.0.1";
        r.basePath = "/kestrolookupadmin";
        const lk::ServiceReply reply = service_.Handle(r);
        // The target keeps its original case, so keep's prefix tests must use the page as the
        // program spells it.
        exchanges.push_back({target, reply.body});
        kestro::HttpResult result;
        result.outcome = kestro::HttpOutcome::Complete;
        result.status = reply.status;
        result.body = reply.body;
        return result;
    }

private:
    lk::LookupService& service_;
};

// Declines every password change; the searches below are handed this step.
class NoPasswordChange : public kestro::ChangePasswordStep {
public:
    bool ChangePassword() override { return false; }
};

// Answers yes to every question put to it; the lookup lists below are given it.
class YesQuestion : public kestro::InformationQuestion {
public:
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// Makes the harness folder if needed and writes in binary mode, so zero bytes and line ends reach
// the seed unchanged; a file of the same name is overwritten.
void Save(const fs::path& folder, const std::string& harness, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder / harness);
    std::ofstream(folder / harness / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the corpus folder; anything else prints usage and returns 2.
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds CORPUS-FOLDER\n";
        return 2;
    }
    const fs::path out = argv[1];
    char pattern[] = "/tmp/kestro-seeds-XXXXXX";
    const fs::path temp = mkdtemp(pattern);
    const std::string db = (temp / "lookup.db").string();
    lk::CreateSampleDatabase(db, lk::SampleDataOptions{}, nullptr);
    std::string coid, password;
    std::vector<std::string> postcodes;
    {
        lk::Connection c(db, false);
        coid = lk::MetaValue(c, lk::kMetaDemoCoid);
        password = lk::MetaValue(c, lk::kMetaDemoPassword);
        // The searches below take at(0) to at(3) of these, so if fewer than four rows are found
        // at() throws and no seeds are made.
        auto& s = c.Prepare("SELECT postcode FROM postcodes WHERE id IN (1, 7, 60, 200)");
        while (s.Step()) postcodes.push_back(s.Text(0));
        s.Reset();
    }
    lk::LookupService service(db, lk::kEmbeddedDefinitions);
    ServiceClient http(service);

    kestro::ProgramState state;
    kestro::FakeFileSystem files;
    kestro::FakeRegistry registry;
    kestro::FakeClock clock;
    kestro::FakeSystemInfo system;
    kestro::testing::ScriptedUi ui;
    kestro::Session session{state, {files, registry, clock, system, http, ui}};
    state.InstallPath = "C:\\Kestro";
    session.addresses.UseOnly(kBase);
    session.identity.COID = std::stoi(coid);
    session.identity.CO_Password = password;
    session.identity.CO_COUNTRY = "UK";
    session.identity.CO_Domain_ID = 1;

    // Numbers each harness and kind separately: the second search reply becomes search-2, while
    // the first refused account reply is still refused-1.
    std::map<std::string, int> counts;
    // The reply of the last request to the page (a search may have asked for more on the way).
    const auto keep = [&](const std::string& harness, const std::string& kind, const std::string& page) {
        for (auto e = http.exchanges.rbegin(); e != http.exchanges.rend(); ++e) {
            if (e->target.rfind(page, 0) != 0) continue;
            Save(out, harness, kind + "-" + std::to_string(++counts[harness + kind]), e->reply);
            return;
        }
        std::cerr << "no request to " << page << "\n";
    };
    session.definitions.DefinitionsVersion = 99;

    // Searches: postcodes, a postcode with a house, a sector, a street (thoroughfare), a miss.
    NoPasswordChange noChange;
    std::vector<std::string> ids;
    // Each entry is the text and the thoroughfare flag. The fourth drops the last two characters,
    // so a postcode like "CB1 1AA" becomes the sector "CB1 1".
    const std::vector<std::pair<std::string, bool>> searches = {
        {postcodes.at(0), false}, {postcodes.at(1) + ", 1", false}, {postcodes.at(2), true},
        {postcodes.at(3).substr(0, postcodes.at(3).size() - 2), false}, {"ZZ99 9ZZ", false}};
    for (const auto& [text, thoroughfare] : searches) {
        kestro::QueryOptions options;
        options.Thoroughfare = thoroughfare;
        kestro::QueryServices q = session.Query(noChange, options);
        kestro::Querydata query;
        query.Postcode = text;
        query.Country = "UK";
        std::string pw = password;
        std::int32_t account = session.identity.COID;
        bool ok = false;
        query.Run(q, "fuzz", pw, account, nullptr, false, ok);
        keep("search_reply", "search", "/AppQueryData.aspx");
        const kestro::ReplyRows rows = kestro::ReadReplyRows(query.AddressData);
        // At most two row ids from each search; the loop below fetches at most four of them.
        for (std::size_t i = 0; i < rows.rows.size() && i < 2; ++i) ids.emplace_back(rows.rows.id(i));
    }
    // Records of the rows listed, with and without the extra fields.
    for (std::size_t i = 0; i < ids.size() && i < 4; ++i) {
        kestro::RecordRequest r;
        r.base = kBase;
        r.accountNumber = session.identity.COID;
        r.password = password;
        r.userName = "fuzz";
        r.applicationNumber = 101;
        r.programVersion = 3.01;
        // Alternates the extra fields: the first and third records go without them, the second and
        // fourth with them.
        r.extraData = i % 2 == 1;
        r.recordId = ids[i];
        std::string reply;
        session.talk.RequestInformationFromServer(kestro::RecordRequestAddress(r), reply, true);
        keep("record_reply", "record", "/AppQueryGetRecord.aspx");
    }
    // The account requests.
    session.talk.UpdateDailyTotals(coid, "3.1");
    keep("account_reply", "daily-totals", "/AppUpdateDailyTotals.aspx");
    session.talk.GetExitistingAccount(coid, password);
    keep("account_reply", "existing-account", "/GetExistingAccount.aspx");
    // A wrong password gives the refused reply of the same page, saved under its own kind.
    session.talk.GetExitistingAccount(coid, "wrong password");
    keep("account_reply", "refused", "/GetExistingAccount.aspx");
    session.talk.ChangeAddress("someone@example.com");
    keep("account_reply", "change-address", "/ChangeAddress.aspx");
    kestro::IdentityClass fresh(session.services);
    fresh.CO_COMPANY = "Marsh and Co";
    fresh.CO_e_mail_address = "new@example.com";
    fresh.CO_LINE1 = "1 High St";
    fresh.CO_TOWN = "Marshby";
    fresh.CO_POSTCODE = postcodes.at(0);
    fresh.CO_COUNTRY = "UK";
    fresh.CO_Domain_ID = 1;
    // Creates a new account in the sample database through the same link the session uses.
    fresh.CreateNewAccount(1, session.link);
    keep("account_reply", "create-account", "/CreateAccount.aspx");
    // The definitions.
    session.definitions.DefinitionsVersion = 0;
    session.talk.DownloadNewDefinions();
    keep("definitions_reply", "definitions", "/GetDefinitions.aspx");
    // The advanced search and its lookup lists.
    kestro::KestroPostCode advanced(session.link, session.talk, session.identity);
    advanced.Init(kBase);
    advanced.GetFullAddressToListAdv("", "", "", "Marshby", "", "");
    keep("advsearch_reply", "search", "/xmlservice/SearchForAddressAdv.aspx");
    advanced.GetFullAddressToListAdv("", "1", "", "", "", postcodes.at(0).substr(0, 2));
    keep("advsearch_reply", "search", "/xmlservice/SearchForAddressAdv.aspx");
    kestro::FakeWindowTimers timers;
    YesQuestion yes;
    kestro::LookupLists lists(session.link, timers, yes);
    lists.SetPath("C:\\Kestro");
    lists.UpdateList(true);
    keep("advsearch_reply", "lists", "/XMLService/GetLookups.aspx");

    // Every request, with the account's secrets as placeholders.
    const std::string scrambled = kestro::EncodeString(password).text;
    int n = 0;
    // Taken by value, so the recorded exchanges are left as they were.
    for (Exchange e : http.exchanges) {
        e.target = kestro::ReplaceAll(e.target, kestro::PercentEncode(scrambled), "@SCRAMBLED@");
        e.target = kestro::ReplaceAll(e.target, kestro::PercentEncode(password), "@PASSWORD@");
        // The number is replaced only where it sits between '=' and '&'; the same digits
        // elsewhere, or a number ending the query, stay as they are.
        e.target = kestro::ReplaceAll(e.target, "=" + coid + "&", "=@COID@&");
        Save(out, "lookup_server", "request-" + std::to_string(++n), e.target);
    }
    // Local address-data files, full and thoroughfare, of a few addresses.
    namespace ld = kestro::localdata;
    std::vector<ld::PafAddress> addresses;
    const char* const streets[] = {"High Street", "Mill Lane", "Church Road"};
    // Nine addresses: i = 2, 5 and 8 have no number and the building "Rose Cottage"; i = 4 has an
    // organisation; odd i have a locality; postcodes group i 0–3, 4–6 and 7–8.
    for (std::uint32_t i = 0; i < 9; ++i) {
        ld::PafAddress a;
        a.number = i % 3 == 2 ? 0 : i + 1;
        a.building = i % 3 == 2 ? "Rose Cottage" : "";
        a.organisation = i == 4 ? "Marsh & Co" : "";
        a.street = streets[i % 3];
        a.locality = i % 2 ? "Old Town" : "";
        a.town = "Marshby";
        a.county = "Cambridgeshire";
        a.postcode = i < 4 ? "CB1 1AA" : (i < 7 ? "CB1 2AB" : "CB22 3XY");
        addresses.push_back(a);
    }
    // Both kinds are written from the same addresses into the temporary folder and read back as
    // the two local_data seeds. A failed write is reported, yet whatever the read returns is still
    // saved.
    for (const auto& [kind, name] : {std::pair{ld::PafKind::Full, "full"}, std::pair{ld::PafKind::Thoroughfare, "thoroughfare"}}) {
        const std::string path = (temp / name).string();
        if (!ld::WritePafFile(path, kind, addresses).ok) std::cerr << "no " << name << " data file\n";
        std::ifstream in(path, std::ios::binary);
        Save(out, "local_data", name, std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // The service is stopped before its database's folder is removed. The error_code form of
    // remove_all keeps a failed removal from throwing.
    service.Stop();
    std::error_code error;
    fs::remove_all(temp, error);
    // Counts every exchange, including the ones saved only as requests.
    std::cout << http.exchanges.size() << " exchanges saved under " << out.string() << "\n";
    return 0;
}
