// The interface definition pages: the served definitions file, and the definitions users send in.
#include <string>

#include "lookup_service.h"
#include "query.h"
#include "refusal.h"
#include "reply_writer.h"

namespace kestro::lookup {

namespace {

std::int64_t CountOf(Connection& db, const char* sql, std::int64_t coid = 0) {
    auto& s = db.Prepare(sql);
    if (coid != 0) s.Bind(1, coid);
    const std::int64_t n = s.Step() ? s.Int(0) : 0;
    s.Reset();
    return n;
}

}  // namespace

// Called under the write lock before a definition is added: an account may send so many an hour,
// and the server keeps so many in all, so that sending can't fill its disk.
void LookupService::CheckDefinitionQuota(Connection& db, std::int64_t coid) {
    if (CountOf(db, "SELECT count(*) FROM submitted_definitions WHERE coid = ?1 AND received > datetime('now', '-1 hour')",
                coid) >= limits_.definitionsPerHour)
        throw Refusal(200, "This account has sent " + std::to_string(limits_.definitionsPerHour) +
                               " definitions in the last hour. Please try again later.");
    if (CountOf(db, "SELECT count(*) FROM submitted_definitions") >= limits_.definitionsKept)
        throw Refusal(200, "The server keeps no more definitions sent in for now. Please try again later, or send "
                           "the definition to support.");
}

ServiceReply LookupService::GetDefinitions(const Query&) {
    if (definitionsXml_.empty()) throw Refusal(503, "No definitions are available.");
    // The reply is stored as the client's definitions file as it is, so it is the file itself plus the
    // confirmation the client's request step looks for.
    ServiceReply r;
    r.body = definitionsXml_ + "<Confirm>Yes</Confirm>\r\n";
    return r;
}

// Both requests carry the account's password (Ps, scrambled), as the searches do.
ServiceReply LookupService::SendDefinition(const Query& q, const ServiceRequest& r) {
    const std::int64_t coid = q.Number("CO");
    auto db = pool_.Acquire();
    CheckedAccount(*db, coid, q.Plain("Ps"), r);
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
        if (db->Changes() == 0) {
            CheckDefinitionQuota(*db, coid);
            db->Prepare("INSERT INTO submitted_definitions(coid, description, definition) VALUES(?1, ?2, ?3)")
                .Bind(1, coid)
                .Bind(2, description)
                .Bind(3, definition)
                .Run();
        }
    } else {
        const std::string windowDef = q.Plain("W"), title = q.Plain("Ti"), windowText = q.Plain("Wt");
        if (windowDef.size() > 4000 || title.size() > 4000 || windowText.size() > 4000)
            throw Refusal(200, "The definition is too long.");
        CheckDefinitionQuota(*db, coid);
        auto& s = db->Prepare(
            "INSERT INTO submitted_definitions(coid, domain, description, window_def, title, window_text) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        s.Bind(1, coid).Bind(2, q.NumberOr("DOID", 0)).Bind(3, description).Bind(4, windowDef);
        s.Bind(5, title).Bind(6, windowText).Run();
    }
    return Xml().Add("Confirm", "Yes").Add("ErrorMessage", "").Reply();
}

}  // namespace kestro::lookup
