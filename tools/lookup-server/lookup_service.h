#pragma once
// Every page of the lookup server, independent of the HTTP library: a request is the page name and
// its decoded query values, a reply is a status, a content type and the body the client reads.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "address_store.h"
#include "checkpointer.h"
#include "connection_pool.h"
#include "credit_ledger.h"

namespace kestro::lookup {

class Query;

struct ServiceRequest {
    std::string page;  // the path below the base path, in lower case: "/appquerydata.aspx"
    std::vector<std::pair<std::string, std::string>> params;  // percent-decoded, in request order
    std::string serverAddress;  // "http://host:port/basepath", for the addresses the replies carry
};

struct ServiceReply {
    int status = 200;
    std::string contentType = "text/xml; charset=utf-8";
    std::string body;
};

class LookupService {
public:
    LookupService(const std::string& databasePath, std::string definitionsXml);
    // Word searches read the tables instead of the word index (see Search).
    void ScanForWords() { wordIndex_ = false; }
    LookupService(const LookupService&) = delete;
    LookupService& operator=(const LookupService&) = delete;

    // Never throws: a request that can't be served gets a well-formed error reply.
    ServiceReply Handle(const ServiceRequest& request);

    // Writes what the service still holds (the charges) and ends its background work, for a process
    // that ends without destroying it. Charges taken after it are not written.
    void Stop() { checkpointer_.Stop(); }

    // The reply of a request that never reached a page (too long, unreadable): an XML refusal.
    static ServiceReply ErrorReply(int status, const std::string& message);

private:
    // The pages, by what they serve: searches and records (search_handlers.cpp), accounts
    // (account_handlers.cpp), interface definitions (definition_handlers.cpp).
    ServiceReply QueryData(const Query& q, const ServiceRequest& r);
    ServiceReply GetRecord(const Query& q);
    ServiceReply GetDefinitions(const Query& q);
    ServiceReply SendDefinition(const Query& q);
    ServiceReply ChangeAddress(const Query& q);
    ServiceReply ChangePassword(const Query& q);
    ServiceReply GetExistingAccount(const Query& q);
    ServiceReply CreateAccount(const Query& q);
    ServiceReply GetLookups();
    ServiceReply AdvancedSearchPage(const Query& q);
    ServiceReply AccountPage(const std::string& title, const Query& q);

    // The account of a request, refused when unknown or when the password is wrong. Accounts are read
    // from the database once and then kept; the pages that change one forget it. (Credits are kept
    // by the ledger.)
    std::shared_ptr<const Account> CheckedAccount(Connection& db, std::int64_t coid, const std::string& password);
    void ForgetAccount(std::int64_t coid);
    std::mutex accountsMutex_;
    std::unordered_map<std::int64_t, std::shared_ptr<const Account>> accounts_;

    ConnectionPool pool_;
    // Every write of the server goes through this lock: the writers queue here instead of in SQLite's
    // busy handler, which waits in steps of milliseconds.
    std::mutex writeMutex_;
    CreditLedger ledger_;
    bool wordIndex_ = true;
    std::string definitionsXml_;
    std::string definitionsVersion_;
    std::mutex listsMutex_;
    bool listsRead_ = false;
    LookupLists lists_;
    std::string lookupListVersion_;

    // Writes the ledger's charges and checkpoints; last, so that it stops before the rest goes.
    Checkpointer checkpointer_;
};

}  // namespace kestro::lookup
