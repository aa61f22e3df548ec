/*
 * Writes an address into a CRM's current record over a DdeLink, with one sender for each CRM. A
 * sender sets its topic, runs a conversation that returns false at the first refused item, and
 * then Finish closes the link and logs the link's error when the conversation failed.
 * GoldmineConversation sends bracketed commands around a handle that it reads back from the link.
 * The other two conversations poke named items.
 */
#include "delivery/crm_links.h"

#include <utility>
#include <vector>

#include "common/logs.h"
#include "common/settings.h"
#include "common/user_files.h"

namespace kestro {
namespace {

constexpr const char* kGoldmineTopic = "Goldmine|Data";
constexpr const char* kActTopic = "ACTWIN3|DATABASE";
constexpr const char* kMaximiserTopic = "MAXWIN|CurrentRecord";

std::string Replace(const std::string& handle, const std::string& field, const std::string& value) {
    return "[REPLACE(" + handle + ", " + GoldmineQuoted(field) + ", " + GoldmineQuoted(value) + ")]";
}

}  // namespace

std::string GoldmineQuoted(const std::string& value) {
    std::string quoted = "\"";
    // Example: the value say "hi" comes out as "say 'hi'" with the outer double quotes added.
    for (char c : value) quoted += c == '"' ? '\'' : c;
    return quoted + "\"";
}

bool DdeCrmLink::DDECommand(const std::string& item) { return link_.Request(item); }

std::optional<std::string> DdeCrmLink::GoldmineDDEGetValue(const std::string& item) {
    link_.SetTopic(kGoldmineTopic);
    if (!DDECommand(item)) return std::nullopt;
    return link_.Text();
}

std::optional<std::string> DdeCrmLink::ACTDDEGetValue(const std::string& item) {
    link_.SetTopic(kActTopic);
    if (!DDECommand(item)) return std::nullopt;
    return link_.Text();
}

bool DdeCrmLink::DDEPoke(const std::string& item, const std::string& value) { return link_.Poke(item, value); }

void DdeCrmLink::Finish(const char* sender, bool sent) {
    link_.Close();
    if (!sent) WriteErrorLog(services_, std::string(sender) + ": " + link_.Error());
}

void DdeCrmLink::SendToGoldmine(AddressRecord& boxes, int pasteButton) {
    link_.SetTopic(kGoldmineTopic);
    // The topic is set before the button test, so with another button a conversation open on a
    // different topic is still closed, and nothing is sent or logged.
    if (pasteButton != 1) return;
    Finish("SendToGoldmine", GoldmineConversation(boxes));
}

bool DdeCrmLink::GoldmineConversation(AddressRecord& boxes) {
    if (!DDECommand("[Open(Contact1)]")) return false;
    // The reply to the Open command is the handle that every later command in this conversation
    // names.
    const std::string h = link_.Text();
    if (!DDECommand("[UNLOCK(" + h + ")]")) return false;
    if (!DDECommand("Contact1->AccountNo")) return false;
    const std::string a = GoldmineQuoted(link_.Text());
    const std::string range = "[RANGE(" + h + ", " + a + ", " + a + ", CONTACC)]";
    const std::string top = "[MOVE(" + h + ",TOP)]";
    // The RANGE and MOVE pair is sent twice in this order, and any refusal ends the conversation.
    for (const std::string& item : {range, top, range, top}) {
        if (!DDECommand(item)) return false;
    }
    // An empty company is not sent, which leaves the record's company as it was; the other fields
    // are sent even when they are empty.
    if (!boxes.organisation.empty() && !DDECommand(Replace(h, "Company", boxes.organisation))) return false;
    if (!DDECommand(Replace(h, "Address1", boxes.line1))) return false;
    if (MarkerSet(services_.files, services_.state, kGoldmineNoAddress3Flag) &&
        !boxes.line3.empty()) {
        boxes.line2 += "," + boxes.line3;
        boxes.line3.clear();
    }
    // Each value is read as it is sent.
    const std::vector<std::pair<const char*, const std::string*>> fields = {
        {"Address2", &boxes.line2}, {"Address3", &boxes.line3},  {"City", &boxes.town},
        {"State", &boxes.county},   {"ZIP", &boxes.postcode},    {"Country", &boxes.country}};
    for (const auto& [field, value] : fields) {
        if (!DDECommand(Replace(h, field, *value))) return false;
    }
    // These short-circuit, so a refusal at any step skips the steps after it and reports failure.
    return DDECommand("[UNLOCK(" + h + ")]") && DDECommand("[RecordObj(Refresh)]") &&
           DDECommand("[CLOSE(" + h + ")]");
}

void DdeCrmLink::SendToACT(AddressRecord& boxes, int pasteButton) {
    link_.SetTopic(kActTopic);
    Finish("SendToACT", ActConversation(boxes, pasteButton));
}

bool DdeCrmLink::ActConversation(const AddressRecord& boxes, int pasteButton) {
    std::vector<std::pair<const char*, const std::string*>> pokes;
    if (pasteButton == 1) {
        const std::optional<std::string> name = ACTDDEGetValue("Name");
        if (!name) return false;
        // The company goes into Name only when the record's Name is empty, so an existing name is
        // kept.
        if (name->empty() && !DDEPoke("Name", boxes.organisation)) return false;
        pokes = {{"Address", &boxes.line1}, {"Addr1", &boxes.line2},     {"Addr2", &boxes.line3},
                 {"City", &boxes.town},     {"State", &boxes.county},    {"Zip_code", &boxes.postcode},
                 {"Country", &boxes.country}};
    } else {
        pokes = {{"ALT_ADDRESS1", &boxes.line1}, {"ALT_ADDRESS2", &boxes.line2}, {"Alt_City", &boxes.town},
                 {"Alt_State", &boxes.county},   {"Alt_Zip", &boxes.postcode},   {"AltCountry", &boxes.country}};
    }
    for (const auto& [item, value] : pokes) {
        if (!DDEPoke(item, *value)) return false;
    }
    return true;
}

void DdeCrmLink::SendToMaximiser(AddressRecord& boxes, int pasteButton) {
    link_.SetTopic(kMaximiserTopic);
    if (pasteButton != 1) return;
    Finish("SendToMaximiser", MaximiserConversation(boxes));
}

bool DdeCrmLink::MaximiserConversation(const AddressRecord& boxes) {
    // The joined line lives in a local copy, e.g. "Unit 4" and "Mill Lane" become "Unit 4,Mill
    // Lane", so the caller's boxes are left unchanged.
    const std::string line2 = boxes.line3.empty() ? boxes.line2 : boxes.line2 + "," + boxes.line3;
    const std::vector<std::pair<const char*, const std::string*>> pokes = {
        {"Company", &boxes.organisation}, {"Address_Line_1", &boxes.line1}, {"Address_Line_2", &line2},
        {"Town", &boxes.town},            {"State", &boxes.county},         {"Postcode", &boxes.postcode},
        {"Country", &boxes.country}};
    for (const auto& [item, value] : pokes) {
        if (!DDEPoke(item, *value)) return false;
    }
    return true;
}

}  // namespace kestro
