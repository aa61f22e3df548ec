#pragma once
// GoldMine, ACT! and Maximizer take the chosen address over DDE: each sender writes the address
// boxes into the CRM's current record through the main window's link, one conversation per call.
// When the CRM is not running, or refuses or does not answer an item, the sender stops there (later
// items are not sent) and the error log says which item failed; nothing is retried.
#include <optional>
#include <string>

#include "common/services.h"
#include "delivery/dde_link.h"
#include "delivery/delivery_routes.h"
#include "lookup/address_record.h"

namespace kestro {

// A value as GoldMine's bracketed commands quote it: in double quotes, with each double quote of the
// value turned into a single quote, so that the value can't end the quoted text early and add a
// command of its own.
std::string GoldmineQuoted(const std::string& value);

class DdeCrmLink : public CrmLink {
public:
    DdeCrmLink(Services& services, DdeClient& client) : services_(services), link_(client) {}

    // pasteButton 1 ("Main Contact Address") writes the main address; GoldMine and Maximizer do
    // nothing for another button, ACT! writes its alternative address.
    void SendToMaximiser(AddressRecord& boxes, int pasteButton) override;
    // With the GoldMine marker file and a line 3, the boxes keep line 3 joined to line 2.
    void SendToGoldmine(AddressRecord& boxes, int pasteButton) override;
    void SendToACT(AddressRecord& boxes, int pasteButton) override;

    // The link's operations, each false (or nothing) when the CRM failed it.
    // Requests the item on the topic already set; the reply is the link's text.
    bool DDECommand(const std::string& item);
    std::optional<std::string> GoldmineDDEGetValue(const std::string& item);
    std::optional<std::string> ACTDDEGetValue(const std::string& item);
    // Sends the value to the item on the topic already set.
    bool DDEPoke(const std::string& item, const std::string& value);

    const DdeLink& Link() const { return link_; }

private:
    bool GoldmineConversation(AddressRecord& boxes);
    bool ActConversation(const AddressRecord& boxes, int pasteButton);
    bool MaximiserConversation(const AddressRecord& boxes);
    // Ends the call's conversation; a failure goes to the error log.
    void Finish(const char* sender, bool sent);

    Services& services_;
    DdeLink link_;
};

}  // namespace kestro
