// The lookup service's construction and its routing: which page serves a request, and the error
// reply of a request that is refused or fails.
#include "lookup_service.h"

#include "account_history.h"
#include "common/tags.h"
#include "help_pages.h"
#include "html_page.h"
#include "query.h"
#include "refusal.h"
#include "reply_writer.h"
#include "schema.h"

namespace kestro::lookup {

// Members are built in their declaration order, not this list's order, so ledger_ exists before
// chargeWriter_ takes it. The checkpointer is declared last so that it is also built last.
LookupService::LookupService(const std::string& databasePath, std::string definitionsXml, const ServiceLimits& limits)
    : limits_(limits),
      accountFailures_(limits.accountFailures),
      addressFailures_(limits.addressFailures),
      newAccounts_(limits.accountsPerHour),
      broadSearches_(limits.broadSearches),
      paidRecords_(PaidRecordLimits{std::chrono::seconds(limits.recordSeconds)}),
      sessions_([&] {
          // The session limits come from ints in ServiceLimits and are cast to size_t, so a
          // negative setting would become a very large limit.
          WebSessionLimits l;
          l.perAccount = static_cast<std::size_t>(limits.sessionsPerAccount);
          l.perAddress = static_cast<std::size_t>(limits.sessionsPerAddress);
          return l;
      }()),
      databasePath_(databasePath),
      pool_(databasePath),
      definitionsXml_(std::move(definitionsXml)),
      chargeWriter_(databasePath, ledger_),
      checkpointer_(databasePath) {
    definitionsVersion_ = GetBetweenTags("<DefinitionsVersion>", std::string_view(definitionsXml_), "</DefinitionsVersion>");
    // A pooled connection is held for the constructor's reads and table setup. The lookup-list
    // version is read only once, here, at start.
    auto db = pool_.Acquire();
    lookupListVersion_ = MetaValue(*db, kMetaLookupListVersion);
    CreateMessagesTable(*db);
    // The definitions an account sent within the hour are counted at each one it sends.
    db->Exec("CREATE INDEX IF NOT EXISTS submitted_definitions_by_account ON submitted_definitions(coid, received)");
}

// Each field is written twice, under a capitalised name and a lower-case name, because clients
// read either spelling. The status is set after Reply(), which leaves the default of 200.
ServiceReply LookupService::ErrorReply(int status, const std::string& message) {
    auto reply = Xml().Add("Confirm", "No").Add("ErrorMessage", message)
                     .Add("confirm", "No").Add("errormessage", message).Reply();
    reply.status = status;
    return reply;
}

ServiceReply LookupService::Handle(const ServiceRequest& r) {
    try {
        // The query is parsed before any routing, so a malformed query is refused by the catch
        // clauses below, whatever page was asked for.
        const Query q(r.params);
        const std::string& p = r.page;
        // Only the account's web pages take forms.
        if (r.method == "POST" && p != "/webaccountlogin.aspx" && p != "/reportstatement.aspx" &&
            p != "/reportuseage.aspx" && p != "/supportq.aspx" && p != "/sugestapp.aspx")
            return ErrorReply(405, "This page takes no form.");
        if (p == "/appquerydata.aspx") return QueryData(q, r);
        if (p == "/appquerygetrecord.aspx") return GetRecord(q, r);
        // Confirms the daily totals without reading or storing anything.
        if (p == "/appupdatedailytotals.aspx") return Xml().Add("Confirm", "Yes").Reply();
        if (p == "/getdefinitions.aspx") return GetDefinitions(q);
        if (p == "/senddefinition.aspx") return SendDefinition(q, r);
        if (p == "/changeaddress.aspx") return ChangeAddress(q, r);
        if (p == "/changepassword.aspx") return ChangePassword(q, r);
        if (p == "/getexistingaccount.aspx") return GetExistingAccount(q, r);
        if (p == "/createaccount.aspx") return CreateAccount(q, r);
        if (p == "/xmlservice/getlookups.aspx") return GetLookups();
        if (p == "/xmlservice/searchforaddressadv.aspx") return AdvancedSearchPage(q, r);
        if (p == "/webaccountlogin.aspx") return AccountWebPage(AccountPageKind::Overview, q, r);
        if (p == "/reportstatement.aspx") return AccountWebPage(AccountPageKind::Statement, q, r);
        if (p == "/reportuseage.aspx") return AccountWebPage(AccountPageKind::Usage, q, r);
        if (p == "/supportq.aspx") return AccountWebPage(AccountPageKind::SupportQuestion, q, r);
        if (p == "/sugestapp.aspx") return AccountWebPage(AccountPageKind::SuggestApplication, q, r);
        if (p == "/buycredits.aspx") return AccountPage("Buy lookup credits", q);
        // HelpPage returns null for a path that is not a help page, so routing falls through to
        // the checks below.
        if (const char* help = HelpPage(p)) {
            ServiceReply reply;
            reply.contentType = "text/html; charset=utf-8";
            reply.body = help;
            // The built-in help pages get only a content policy. They have none of HtmlPage's
            // no-store or X-Frame-Options headers, so framing is refused by frame-ancestors alone.
            reply.headers.emplace_back("Content-Security-Policy", "default-src 'none'; frame-ancestors 'none'");
            return reply;
        }
        // An empty page means the path was exactly the base, such as "/kestrolookupadmin". The 308
        // redirect keeps the method and sends the client to "/kestrolookupadmin/", so that
        // relative links resolve below the base path.
        if (p.empty()) {
            // The home page's links are relative to the base path with its "/".
            ServiceReply reply = HtmlPage("Kestro Postcode Lookup", "<p><a href=\"" + HtmlEscape(r.basePath) + "/\">Help pages</a></p>\n");
            reply.status = 308;
            reply.headers.emplace_back("Location", r.basePath + "/");
            return reply;
        }
        return ErrorReply(404, "No such page on this server.");
    } catch (const Refusal& e) {
        return ErrorReply(e.Status(), e.Message());
    } catch (const DbError&) {
        return ErrorReply(503, "The lookup service is busy. Please try again in a moment.");
    } catch (const std::exception&) {
        return ErrorReply(500, "The lookup service could not answer this request.");
    }
}

}  // namespace kestro::lookup
