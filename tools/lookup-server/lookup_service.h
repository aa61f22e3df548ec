#pragma once
// Every page of the lookup server, independent of the HTTP library: a request is the page name and
// its decoded query values, a reply is a status, a content type and the body the client reads.
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "account_store.h"
#include "address_file.h"
#include "address_search.h"
#include "charge_writer.h"
#include "checkpointer.h"
#include "connection_pool.h"
#include "credit_ledger.h"
#include "failure_backoff.h"
#include "hourly_quota.h"
#include "paid_records.h"
#include "password_hash.h"
#include "web_sessions.h"

namespace kestro::lookup {

class Query;

struct ServiceRequest {
    std::string page;  // the path below the base path, in lower case: "/appquerydata.aspx"
    std::vector<std::pair<std::string, std::string>> params;  // percent-decoded, in request order
    std::string serverAddress;  // "http://host:port/basepath", for the addresses the replies carry
    bool secure = false;        // the request came over TLS
    // Over plain HTTP, when the server speaks TLS on another port too: its base address there
    // ("https://host:port/basepath"), where the account's web pages are served; "" otherwise.
    std::string secureAddress;
    std::string clientAddress;  // the client's IP address, for the limits counted per client
    // For the web pages: "GET" or "POST", the fields of a posted form (decoded, in order), the Cookie
    // header, and the base path ("/kestrolookupadmin") the pages' cookie is set for.
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> form;
    std::string cookie;
    std::string basePath;
    // What a browser says about where a form was sent from: the Origin and Sec-Fetch-Site headers
    // ("" when absent).
    std::string origin;
    std::string fetchSite;
};

// The account's web pages, each behind its password (web_pages.cpp).
enum class AccountPageKind { Overview, Statement, Usage, SupportQuestion, SuggestApplication };

// What the service allows one account or one client before it refuses.
struct ServiceLimits {
    int accountFailures = 5;    // failed logins to one account before it is closed for a while
    int addressFailures = 20;   // failed logins from one client address before it is closed for a while
    int accountsPerHour = 10;   // new accounts per client address and hour
    // Logins of the account web pages held at once by one account and from one client address.
    int sessionsPerAccount = 10;
    int sessionsPerAddress = 100;
    // The work one search may do, in thousands of database steps (about a second of one core on
    // a search that checks addresses one by one); a search that needs more is refused as too broad.
    long long searchKilosteps = 20000;
    int broadSearches = 10;     // searches refused as too broad from one client address before it backs off
    // How long an account may fetch the records of the addresses a search listed for it (and charged).
    long long recordSeconds = 24 * 60 * 60;
    // Interface definitions one account may send in an hour (a user has twenty definitions of their
    // own), and the most the server keeps of all accounts' together (at most 17 KB each).
    int definitionsPerHour = 40;
    long long definitionsKept = 20000;
};

struct ServiceReply {
    int status = 200;
    std::string contentType = "text/xml; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // further headers (a cookie, a redirect)
};

class LookupService {
public:
    LookupService(const std::string& databasePath, std::string definitionsXml, const ServiceLimits& limits = {});
    // Word searches read the tables instead of the word index (see Search).
    void ScanForWords() { wordIndex_ = false; }
    // Searches by postcode, sector and outward code, and the thoroughfares of postcodes, are read from
    // this file instead of the database (it must hold the database's addresses: see AddressFile).
    void AnswerPostcodesFrom(std::unique_ptr<const AddressFile> file) { addressFile_ = std::move(file); }
    LookupService(const LookupService&) = delete;
    LookupService& operator=(const LookupService&) = delete;

    // Never throws: a request that can't be served gets a well-formed error reply.
    ServiceReply Handle(const ServiceRequest& request);

    // Writes the charges taken until now and ends the service's background work, for a process that
    // ends without destroying it. Searches that would be charged after it are refused.
    void Stop() {
        chargeWriter_.Stop();
        checkpointer_.Stop();
    }

    // The reply of a request that never reached a page (too long, unreadable): an XML refusal.
    static ServiceReply ErrorReply(int status, const std::string& message);

private:
    // The pages, by what they serve: searches and records (search_handlers.cpp), accounts
    // (account_handlers.cpp), interface definitions (definition_handlers.cpp).
    ServiceReply QueryData(const Query& q, const ServiceRequest& r);
    ServiceReply GetRecord(const Query& q, const ServiceRequest& r);
    ServiceReply GetDefinitions(const Query& q);
    ServiceReply SendDefinition(const Query& q, const ServiceRequest& r);
    void CheckDefinitionQuota(Connection& db, std::int64_t coid);
    ServiceReply ChangeAddress(const Query& q, const ServiceRequest& r);
    ServiceReply ChangePassword(const Query& q, const ServiceRequest& r);
    ServiceReply GetExistingAccount(const Query& q, const ServiceRequest& r);
    ServiceReply CreateAccount(const Query& q, const ServiceRequest& r);
    ServiceReply GetLookups();
    ServiceReply AdvancedSearchPage(const Query& q, const ServiceRequest& r);
    ServiceReply AccountPage(const std::string& title, const Query& q);
    ServiceReply AccountWebPage(AccountPageKind kind, const Query& q, const ServiceRequest& r);

    // The account of a request, refused when unknown or when the password is wrong, both with one
    // message, and refused at once while the account or the client is backing off after failures.
    // Accounts are read from the database once and then kept, with a digest of the password last
    // verified so that the slow hash runs once per account and password; the pages that change one
    // forget it. (Credits are kept by the ledger.)
    std::shared_ptr<const Account> CheckedAccount(Connection& db, std::int64_t coid, const std::string& password,
                                                  const ServiceRequest& r);
    void ForgetAccount(std::int64_t coid);
    struct KeptAccount {
        std::shared_ptr<const Account> account;
        bool verified = false;
        PasswordDigest password{};
    };
    std::mutex accountsMutex_;
    std::unordered_map<std::int64_t, KeptAccount> accounts_;
    // One password check at a time per account (by stripes of account numbers): requests that arrive
    // together with the same password wait for the first one's check instead of each making their own.
    std::array<std::mutex, 64> checkMutexes_;
    ServiceLimits limits_;
    FailureBackoff accountFailures_;
    FailureBackoff addressFailures_;
    HourlyQuota newAccounts_;
    FailureBackoff broadSearches_;
    PaidRecords paidRecords_;

    WebSessions sessions_;
    std::string databasePath_;
    ConnectionPool pool_;
    // Every write of the server to the database goes through this lock: the writers queue here instead
    // of in SQLite's busy handler, which waits in steps of milliseconds. (The charges go to the charge
    // book, which the charge writer alone writes.)
    std::mutex writeMutex_;
    CreditLedger ledger_;
    bool wordIndex_ = true;
    std::unique_ptr<const AddressFile> addressFile_;
    std::string definitionsXml_;
    std::string definitionsVersion_;
    std::mutex listsMutex_;
    bool listsRead_ = false;
    LookupLists lists_;
    std::string lookupListVersion_;

    // Write the ledger's charges, and checkpoint; last, so that they stop before the rest goes.
    ChargeWriter chargeWriter_;
    Checkpointer checkpointer_;
};

}  // namespace kestro::lookup
